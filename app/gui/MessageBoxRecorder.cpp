/*
 * Keeps one pointer to the live recorder: construction sets it, and destruction clears it only if
 * it still points at this recorder.
 */
#include "gui/MessageBoxRecorder.h"

namespace {
MessageBoxRecorder* active = nullptr;
}

MessageBoxRecorder::MessageBoxRecorder() { active = this; }

MessageBoxRecorder::~MessageBoxRecorder() {
  if (active == this) active = nullptr;
}

MessageBoxRecorder* MessageBoxRecorder::Active() { return active; }

void MessageBoxRecorder::Clear() {
  m_Answers.clear();
  m_Shown.clear();
  m_Texts.clear();
  m_Errors.clear();
}

int MessageBoxRecorder::Take(int msgId, const QString& text, int escapeAnswer) {
  m_Shown.push_back(msgId);
  m_Texts.push_back(text);
  // With no queued answer, the Escape answer passed by the caller is returned.
  if (m_Answers.empty()) return escapeAnswer;
  const int answer = m_Answers.front();
  m_Answers.pop_front();
  return answer;
}
