#pragma once
// The option requesters the program shows while the watch lives: each one's
// first line is noted and its button of the given place (0-based) clicked, as
// the operator would, or the test's own answer given, so a question asked
// where none should be fails the test instead of waiting for an answer, and
// one a test expects is answered however late it comes. Start it once the
// window layer is up.
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/Gui.h"

namespace jixtest {

class QuestionWatch {
public:
  explicit QuestionWatch(int nButton = 0) : s_(std::make_shared<State>()) {
    s_->nButton = nButton;
    look(s_);
  }
  // fnAnswer answers each question (it clicks a button itself); it may
  // reach the test's locals, as it is never called once the watch is gone.
  explicit QuestionWatch(std::function<void()> fnAnswer) : s_(std::make_shared<State>()) {
    s_->fnAnswer = std::move(fnAnswer);
    look(s_);
  }
  ~QuestionWatch() { s_->bOn = false; }
  QuestionWatch(const QuestionWatch&) = delete;
  QuestionWatch& operator=(const QuestionWatch&) = delete;

  // The first line of each question asked so far.
  const std::vector<std::string>& asked() const { return s_->aAsked; }
  std::string askedText() const {
    std::string s;
    for (const std::string& l : s_->aAsked) s += l + "\n";
    return s;
  }

  static constexpr int kFirstLine = 3001, kFirstButton = 3515;  // the option requester's
  static constexpr int kWindow = 61, kIcon = 3000;

  // How a question stood: where on the screen, whether centred on the
  // window it belongs to (within the room a title bar and frame take), and
  // whether it showed a system icon (32 x 32).
  struct tyLook {
    int x = 0, y = 0;
    bool bCentred = false;
    bool bIcon = false;
  };
  // The question now asked, against the window nOver.
  static tyLook look(int nOver) {
    tyLook l;
    l.x = guiWindowX(kWindow);
    l.y = guiWindowY(kWindow);
    const int cx = guiWindowX(nOver) + guiWindowWidth(nOver) / 2;
    const int cy = guiWindowY(nOver) + guiWindowHeight(nOver) / 2;
    l.bCentred = std::abs(l.x + guiWindowWidth(kWindow) / 2 - cx) <= 20 &&
                 std::abs(l.y + guiWindowHeight(kWindow) / 2 - cy) <= 20;
    l.bIcon = guiIsGadget(kIcon) && guiGadgetWidth(kIcon) == 32 && guiGadgetHeight(kIcon) == 32;
    return l;
  }
  // A watch that notes the look of each question, against the window nOver,
  // into rLooks and answers it with its button of place nButton (0-based).
  static std::unique_ptr<QuestionWatch> noting(std::vector<tyLook>& rLooks, int nOver, int nButton) {
    return std::make_unique<QuestionWatch>([&rLooks, nOver, nButton] {
      rLooks.push_back(look(nOver));
      guiInjectClick(kFirstButton + nButton, 5, 5);
    });
  }

private:
  struct State {
    std::vector<std::string> aAsked;
    int nButton = 0;
    std::function<void()> fnAnswer;
    bool bOn = true;
  };
  // A turn of the event loop every 20 ms looks; the state outlives the watch
  // until the last turn has seen it ended.
  static void look(const std::shared_ptr<State>& s) {
    guiRunLater(20, [s] {
      if (!s->bOn) return;
      if (guiIsGadget(kFirstButton)) {
        s->aAsked.push_back(guiGetGadgetText(kFirstLine));
        if (s->fnAnswer)
          s->fnAnswer();
        else
          guiInjectClick(kFirstButton + s->nButton, 5, 5);
      }
      look(s);
    });
  }
  std::shared_ptr<State> s_;
};

}  // namespace jixtest
