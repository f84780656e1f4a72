// Reading and writing memo texts: a short memo and a long formatted one.
#include "platform/gui/internal/Rtf.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextList>

#include <cstdlib>

namespace {

void ensureApp() {
  static int argc = 1;
  static char arg0[] = "bench_rtf";
  static char* argv[] = {arg0, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication app(argc, argv);
}

// paragraphs of mixed formats, every fifth a list item.
std::string sampleRtf(int paragraphs) {
  ensureApp();
  QTextDocument doc;
  QTextCursor c(&doc);
  QTextList* list = nullptr;
  for (int i = 0; i < paragraphs; ++i) {
    if (i) c.insertBlock();
    QTextCharFormat plain, bold;
    plain.setFontFamilies({QString("Arial")});
    plain.setFontPointSize(12);
    bold = plain;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(QColor(200, 30, 30));
    c.insertText(QString::fromUtf8("Stand by lighting cue %1, caf\u00e9 \u20ac ").arg(i), plain);
    c.insertText("GO", bold);
    c.insertText(" when the curtain is out.", plain);
    if (i % 5 == 0) {
      if (!list) list = c.createList(QTextListFormat::ListDisc);
      else list->add(c.block());
    }
  }
  return rtfWriteDocument(&doc);
}

void BM_ReadShortMemo(benchmark::State& st) {
  const std::string rtf = sampleRtf(5);
  for (auto _ : st) {
    QTextDocument doc;
    benchmark::DoNotOptimize(rtfReadIntoDocument(rtf, &doc, nullptr));
  }
  st.SetBytesProcessed((int64_t)st.iterations() * (int64_t)rtf.size());
}
BENCHMARK(BM_ReadShortMemo);

void BM_ReadLongMemo(benchmark::State& st) {
  const std::string rtf = sampleRtf(1000);
  for (auto _ : st) {
    QTextDocument doc;
    benchmark::DoNotOptimize(rtfReadIntoDocument(rtf, &doc, nullptr));
  }
  st.SetBytesProcessed((int64_t)st.iterations() * (int64_t)rtf.size());
}
BENCHMARK(BM_ReadLongMemo)->Unit(benchmark::kMillisecond);

void BM_WriteLongMemo(benchmark::State& st) {
  const std::string rtf = sampleRtf(1000);
  QTextDocument doc;
  rtfReadIntoDocument(rtf, &doc, nullptr);
  for (auto _ : st) benchmark::DoNotOptimize(rtfWriteDocument(&doc));
  st.SetBytesProcessed((int64_t)st.iterations() * (int64_t)rtf.size());
}
BENCHMARK(BM_WriteLongMemo)->Unit(benchmark::kMillisecond);

void BM_PlainTextLongMemo(benchmark::State& st) {
  const std::string rtf = sampleRtf(1000);
  for (auto _ : st) benchmark::DoNotOptimize(rtfPlainText(rtf));
  st.SetBytesProcessed((int64_t)st.iterations() * (int64_t)rtf.size());
}
BENCHMARK(BM_PlainTextLongMemo)->Unit(benchmark::kMillisecond);

}  // namespace
