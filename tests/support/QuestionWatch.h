#pragma once
// The option requesters the program shows while the watch lives: each one's
// first line is noted and its button of the given place (0-based) clicked, as
// the operator would, so a question asked where none should be fails the
// test instead of waiting for an answer. Start it once the window layer is up.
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

private:
  struct State {
    std::vector<std::string> aAsked;
    int nButton = 0;
    bool bOn = true;
  };
  // A turn of the event loop every 20 ms looks; the state outlives the watch
  // until the last turn has seen it ended.
  static void look(const std::shared_ptr<State>& s) {
    guiRunLater(20, [s] {
      if (!s->bOn) return;
      constexpr int kFirstLine = 3001, kFirstButton = 3515;  // the option requester's
      if (guiIsGadget(kFirstButton)) {
        s->aAsked.push_back(guiGetGadgetText(kFirstLine));
        guiInjectClick(kFirstButton + s->nButton, 5, 5);
      }
      look(s);
    });
  }
  std::shared_ptr<State> s_;
};

}  // namespace jixtest
