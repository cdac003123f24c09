// The scripted presenter that tests install in place of the message boxes.
#include "scripted_presenter.h"

#include "shell/messages.h"
#include "store/voriobt.h"

// Stands in for the message boxes by making itself the current presenter, answering requests from
// a queue and keeping a copy of them for later checks. The constructor saves the presenter it
// replaces before installing itself, and the destructor puts that one back. Nested instances must
// therefore be destroyed in reverse order of construction, and the replaced presenter must outlive
// this one.
ScriptedPresenter::ScriptedPresenter() : previous_(&vor::CurrentPresenter()) {
  vor::SetPresenter(this);
  IOSETMESSAGEHOOK(&StoreMessageHook);
}

ScriptedPresenter::~ScriptedPresenter() {
  IOSETMESSAGEHOOK(nullptr);
  vor::SetPresenter(previous_);
}

void ScriptedPresenter::Answer(int answer) { answers_.push_back(answer); }

void ScriptedPresenter::Answer(std::initializer_list<int> answers) {
  answers_.insert(answers_.end(), answers.begin(), answers.end());
}

int ScriptedPresenter::Show(const vor::MessageRequest& request) {
  // Recorded before the answer is chosen, so a box answered by default is also seen.
  requests_.push_back(request);
  if (answers_.empty()) return vor::FirstButtonAnswer(request.buttons);
  const int answer = answers_.front();
  answers_.pop_front();
  return answer;
}

std::vector<std::string> ScriptedPresenter::Seen() const {
  std::vector<std::string> seen;
  seen.reserve(requests_.size());
  for (const vor::MessageRequest& request : requests_) {
    seen.push_back((request.caption + QLatin1Char('|') + request.text).toStdString());
  }
  return seen;
}

std::vector<int> ScriptedPresenter::TextNumbers() const {
  std::vector<int> numbers;
  numbers.reserve(requests_.size());
  for (const vor::MessageRequest& request : requests_) numbers.push_back(request.textNumber);
  return numbers;
}

void ScriptedPresenter::Clear() {
  answers_.clear();
  requests_.clear();
}
