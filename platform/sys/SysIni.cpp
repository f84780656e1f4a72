// INI preference files: "[Group]" and "Key=Value" lines, one file open at a
// time. Groups and keys match without regard to (ASCII) case; every other line
// (comments, blanks, lines that parse as nothing) is kept as it stands and the
// order of lines is kept, so a file written back differs only where a value
// changed. Close writes back through a temporary file, fsync and rename, so a
// crash leaves either the old or the new file, never a torn one.
#include "Sys.h"
#include "SysParse.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <type_traits>

namespace {

enum class LineKind { Other, Group, Pair };

struct IniLine {
  std::string raw;      // the line as read or written, without its line end
  LineKind kind = LineKind::Other;
  std::string name;     // group name or key
  std::string value;    // value of a pair
};

struct IniFile {
  bool open = false;
  bool changed = false;
  std::string path;
  std::string lineEnd = "\n";
  std::string bom;  // a UTF-8 byte-order mark at the start, written back as found
  std::vector<IniLine> lines;
  std::string group;  // the selected group; "" = lines before the first group
  IniForm form = IniForm::AsFound;
};

IniFile gIni;

bool sameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

IniLine parseLine(const std::string& raw) {
  IniLine l;
  l.raw = raw;
  std::string t = sysTrimBlanks(raw);
  if (t.empty() || t[0] == ';' || t[0] == '#') return l;
  if (t[0] == '[') {
    size_t close = t.rfind(']');
    if (close != std::string::npos && close > 0) {
      l.kind = LineKind::Group;
      l.name = sysTrimBlanks(t.substr(1, close - 1));
    }
    return l;
  }
  size_t eq = t.find('=');
  if (eq == std::string::npos) return l;
  std::string key = sysTrimBlanks(t.substr(0, eq));
  if (key.empty()) return l;
  l.kind = LineKind::Pair;
  l.name = key;
  l.value = sysTrimBlanks(t.substr(eq + 1));
  return l;
}

// ISO 8859-1 bytes as UTF-8: each byte is the code point of its value.
std::string latin1ToUtf8(const std::string& in) {
  std::string out;
  out.reserve(in.size());
  for (char ch : in) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// A comment of the preferences form: "; " and the comment's text.
void normaliseComment(IniLine& l) {
  std::string t = sysTrimBlanks(l.raw);
  if (t.empty() || t[0] != ';') return;
  std::string body = sysTrimBlanks(t.substr(1));
  l.raw = body.empty() ? ";" : "; " + body;
}

void parseText(const std::string& given, IniForm form) {
  gIni.lines.clear();
  gIni.lineEnd = "\n";
  gIni.bom.clear();
  size_t pos = 0;
  std::string text = given;
  const bool hasBom = text.compare(0, 3, "\xEF\xBB\xBF") == 0;
  if (hasBom) {
    gIni.bom = text.substr(0, 3);
    pos = 3;
  } else if (form == IniForm::Prefs) {
    text = latin1ToUtf8(text);
  }
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    std::string raw = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    if (!raw.empty() && raw.back() == '\r') {
      raw.pop_back();
      gIni.lineEnd = "\r\n";
    }
    gIni.lines.push_back(parseLine(raw));
    if (form == IniForm::Prefs) normaliseComment(gIni.lines.back());
    if (nl == std::string::npos) break;
    pos = nl + 1;
  }
  if (form == IniForm::Prefs) {
    gIni.bom = "\xEF\xBB\xBF";
    gIni.lineEnd = "\r\n";
  }
}

// A line break inside a key or value would make new lines (and so new keys or
// groups) when the file is read again: such characters become blanks.
std::string oneLine(std::string s) {
  for (char& c : s)
    if (c == '\n' || c == '\r') c = ' ';
  return s;
}

// Calls fn(index) for each pair line of the selected group, in file order,
// until fn answers true. The group's lines may lie in more than one section.
template <typename Fn>
void forEachPairInGroup(Fn fn) {
  bool inGroup = gIni.group.empty();
  for (size_t i = 0; i < gIni.lines.size(); ++i) {
    const IniLine& l = gIni.lines[i];
    if (l.kind == LineKind::Group) inGroup = !gIni.group.empty() && sameName(l.name, gIni.group);
    else if (l.kind == LineKind::Pair && inGroup && fn(i)) return;
  }
}

int findKey(const std::string& key) {
  int found = -1;
  forEachPairInGroup([&](size_t i) {
    if (!sameName(gIni.lines[i].name, key)) return false;
    found = static_cast<int>(i);
    return true;
  });
  return found;
}

// Where a new key of the selected group goes: after the last non-blank line of
// its last section, in the preferences form after its last key (after its
// group line when it holds none), so that comments after that key stay with
// the next group they introduce; -1 when the group has no section yet.
int insertPosition() {
  const bool keysOnly = gIni.form == IniForm::Prefs;
  int pos = -1;
  bool inGroup = gIni.group.empty();
  if (inGroup) pos = 0;
  for (size_t i = 0; i < gIni.lines.size(); ++i) {
    const IniLine& l = gIni.lines[i];
    if (l.kind == LineKind::Group) {
      inGroup = !gIni.group.empty() && sameName(l.name, gIni.group);
      if (inGroup) pos = static_cast<int>(i) + 1;
    } else if (inGroup && (keysOnly ? l.kind == LineKind::Pair : !sysTrimBlanks(l.raw).empty())) {
      pos = static_cast<int>(i) + 1;
    }
  }
  return pos;
}

bool writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Writes text over path atomically: temporary file in the same folder, fsync,
// rename, then fsync of the folder so the rename itself is durable.
bool replaceFile(const std::string& target, const std::string& text) {
  std::string path = target;
  if (char* real = realpath(target.c_str(), nullptr)) {  // write through a symbolic link
    path = real;
    free(real);
  }
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  std::string tmp = path + ".XXXXXX";
  int fd = mkstemp(tmp.data());
  if (fd < 0) return false;
  struct stat st {};
  mode_t mode = stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
  bool ok = fchmod(fd, mode) == 0 && writeAll(fd, text) && fsync(fd) == 0;
  ok = (close(fd) == 0) && ok;
  if (ok) ok = rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) {
    unlink(tmp.c_str());
    return false;
  }
  int dfd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
  return true;
}

// Only a regular file is read, and none larger than any preference file
// could be: a FIFO, a device or a runaway file at the name never stalls the
// start.
constexpr int64_t kMaxIniFileBytes = int64_t{64} << 20;

bool readWholeFile(const std::string& path, std::string& text) {
  return sysReadRegularFile(path, kMaxIniFileBytes, text);
}

void startFile(const std::string& path, IniForm form) {
  gIni.form = form;
  gIni.open = true;
  gIni.changed = false;
  gIni.path = path;
  gIni.group.clear();
}

}  // namespace

// Opening a file while another is open closes (and writes back) the other first.
bool iniOpen(const std::string& path, IniForm form) {
  if (gIni.open) iniClose();
  std::string text;
  if (!readWholeFile(path, text)) return false;
  parseText(text, form);
  startFile(path, form);
  return true;
}

bool iniCreate(const std::string& path, IniForm form) {
  if (gIni.open) iniClose();
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  close(fd);
  parseText("", form);
  startFile(path, form);
  return true;
}

bool iniIsOpen() { return gIni.open; }

void iniSelectGroup(const std::string& group) { gIni.group = sysTrimBlanks(oneLine(group)); }

std::string iniReadString(const std::string& key, const std::string& def) {
  if (!gIni.open) return def;
  int i = findKey(sysTrimBlanks(key));
  return i < 0 ? def : gIni.lines[static_cast<size_t>(i)].value;
}

namespace {

// The whole value as a number (an optional '+' first), else def. from_chars
// reads '.' decimals whatever the locale, and neither overflow nor trailing
// text passes.
template <typename T>
T readNumber(const std::string& key, T def) {
  std::string v = iniReadString(key, "");
  const char* first = v.data();
  const char* last = v.data() + v.size();
  if (first != last && *first == '+') ++first;
  T out{};
  auto [end, ec] = std::from_chars(first, last, out);
  if (first == last || ec != std::errc() || end != last) return def;
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(out)) return def;
  return out;
}

}  // namespace

int64_t iniReadLong(const std::string& key, int64_t def) { return readNumber<int64_t>(key, def); }

double iniReadDouble(const std::string& key, double def) { return readNumber<double>(key, def); }

void iniWriteString(const std::string& key, const std::string& value) {
  if (!gIni.open) return;
  std::string k = sysTrimBlanks(oneLine(key));
  std::string v = sysTrimBlanks(oneLine(value));
  if (k.empty()) return;
  const bool prefsForm = gIni.form == IniForm::Prefs;
  IniLine line = parseLine(k + (prefsForm ? " = " : "=") + v);
  if (line.kind != LineKind::Pair || !sameName(line.name, k)) return;  // key unusable in a file
  int i = findKey(k);
  if (i >= 0) {
    IniLine& old = gIni.lines[static_cast<size_t>(i)];
    if (prefsForm) {
      old = line;  // the key takes the writer's spelling
      gIni.changed = true;
      return;
    }
    if (old.value == v) return;
    line.raw = old.name + "=" + v;  // keep the key as the file spells it
    line.name = old.name;
    old = line;
    gIni.changed = true;
    return;
  }
  int pos = insertPosition();
  if (pos < 0) {
    if (!prefsForm && !gIni.lines.empty() && !sysTrimBlanks(gIni.lines.back().raw).empty())
      gIni.lines.push_back(parseLine(""));
    gIni.lines.push_back(parseLine("[" + gIni.group + "]"));
    pos = static_cast<int>(gIni.lines.size());
  }
  gIni.lines.insert(gIni.lines.begin() + pos, line);
  gIni.changed = true;
}

void iniWriteLong(const std::string& key, int64_t value) {
  iniWriteString(key, std::to_string(value));
}

void iniRemoveKey(const std::string& key) {
  if (!gIni.open) return;
  std::string k = sysTrimBlanks(key);
  for (int i; (i = findKey(k)) >= 0;) {
    gIni.lines.erase(gIni.lines.begin() + i);
    gIni.changed = true;
  }
}

void iniRemoveGroup(const std::string& group) {
  if (!gIni.open) return;
  const std::string g = sysTrimBlanks(oneLine(group));
  if (g.empty()) return;
  bool inGroup = false;
  std::vector<IniLine> kept;
  for (IniLine& l : gIni.lines) {
    if (l.kind == LineKind::Group) inGroup = sameName(l.name, g);
    if (inGroup && l.kind != LineKind::Other) continue;
    kept.push_back(std::move(l));
  }
  if (kept.size() != gIni.lines.size()) gIni.changed = true;
  gIni.lines = std::move(kept);
}

std::vector<std::pair<std::string, std::string>> iniListGroup() {
  std::vector<std::pair<std::string, std::string>> out;
  if (!gIni.open) return out;
  forEachPairInGroup([&](size_t i) {
    const IniLine& l = gIni.lines[i];
    for (const auto& [k, v] : out)
      if (sameName(k, l.name)) return false;  // a repeated key: the first one counts
    out.emplace_back(l.name, l.value);
    return false;
  });
  return out;
}

// true when nothing needed writing or the write-back succeeded; the file is
// closed either way. Closing with nothing open answers true.
bool iniClose() {
  if (!gIni.open) return true;
  bool ok = true;
  if (gIni.changed) {
    std::string text = gIni.bom;
    for (const IniLine& l : gIni.lines) text += l.raw + gIni.lineEnd;
    ok = replaceFile(gIni.path, text);
  }
  gIni = IniFile();
  return ok;
}
