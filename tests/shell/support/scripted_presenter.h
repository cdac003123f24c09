// A presenter for tests: answers boxes from a script and records every box it was asked to show.
#pragma once

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "shell/presenter.h"

// Installs itself as the current presenter, and routes the store's boxes to it, for its lifetime;
// the destructor puts the previous presenter back and gives the store its default hook again.
// A box takes the next queued answer, or, with the queue empty, its first button's (OK or Yes).
class ScriptedPresenter : public vor::Presenter {
 public:
  ScriptedPresenter();
  ~ScriptedPresenter() override;
  ScriptedPresenter(const ScriptedPresenter&) = delete;
  ScriptedPresenter& operator=(const ScriptedPresenter&) = delete;

  // Queues answers (vor::MessageAnswer values) for the next boxes, in order.
  void Answer(int answer);
  void Answer(std::initializer_list<int> answers);

  int Show(const vor::MessageRequest& request) override;

  // Every box shown so far, oldest first.
  const std::vector<vor::MessageRequest>& Requests() const { return requests_; }
  // Every box shown so far as "caption|text".
  std::vector<std::string> Seen() const;
  // The text numbers of the boxes shown so far (0 for the store's boxes).
  std::vector<int> TextNumbers() const;
  // Answers still queued.
  std::size_t PendingAnswers() const { return answers_.size(); }
  // Forgets the boxes seen and the answers queued.
  void Clear();

 private:
  vor::Presenter* previous_;
  std::deque<int> answers_;
  std::vector<vor::MessageRequest> requests_;
};
