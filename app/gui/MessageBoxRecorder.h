#pragma once

#include <QString>
#include <deque>
#include <vector>

// Takes the place of every message box while it lives: boxes are not shown, their message
// numbers and texts are kept, and each box gets the next answer given in advance (or the
// box's Escape answer when none is left). Error boxes of the core are kept as texts too.
// For window tests; only one may live at a time, on the GUI thread.
class MessageBoxRecorder {
 public:
  MessageBoxRecorder();
  ~MessageBoxRecorder();
  MessageBoxRecorder(const MessageBoxRecorder&) = delete;
  MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

  // Queues the answer (IDOK, IDYES, ...) of the next box.
  void Answer(int button) { m_Answers.push_back(button); }
  // Message numbers of the numbered boxes, in the order they came.
  const std::vector<int>& Shown() const { return m_Shown; }
  // Texts of the numbered boxes, as they would have been shown.
  const std::vector<QString>& Texts() const { return m_Texts; }
  // Texts of the core's error boxes.
  const std::vector<QString>& Errors() const { return m_Errors; }
  void Clear();

  // The recorder that lives now, or none.
  static MessageBoxRecorder* Active();
  // Records a numbered box and returns its answer.
  int Take(int msgId, const QString& text, int escapeAnswer);
  void RecordError(const QString& text) { m_Errors.push_back(text); }

 private:
  std::deque<int> m_Answers;
  std::vector<int> m_Shown;
  std::vector<QString> m_Texts;
  std::vector<QString> m_Errors;
};
