// Edit and memo that show a grey prompt in place of their empty content.
#pragma once

#include "platform/gdiplus/gpstringformat.h"
#include "widgets/controlevents.h"

#include <QLineEdit>
#include <QPlainTextEdit>

// One-line edit; the prompt is painted by the control itself (a placeholder text would stay while focused).
class TPromptEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TPromptEdit(QWidget* Parent = nullptr);

    QString Prompt() const { return FPrompt; }
    void SetPrompt(const QString& Value);
    bool PromptFocused() const { return FPromptFocused; }
    void SetPromptFocused(bool Value);
    // The prompt is visible right now.
    bool PromptShowing() const;

    // After every key and mouse-button release: the selection may have moved.
    TNotifyEvent OnSelChanged;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void keyReleaseEvent(QKeyEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    QString FPrompt;
    bool FPromptFocused = false;
};

// Multi-line memo with the same prompt, word-wrapped and placed by the memo's alignment.
class TPromptMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TPromptMemo(QWidget* Parent = nullptr);

    QString Prompt() const { return FPrompt; }
    void SetPrompt(const QString& Value);
    bool PromptFocused() const { return FPromptFocused; }
    void SetPromptFocused(bool Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    bool PromptShowing() const;

    TNotifyEvent OnSelChanged;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void keyReleaseEvent(QKeyEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    QString FPrompt;
    bool FPromptFocused = false;
    TAlignment FAlignment = taLeftJustify;
};

// The prompt's look: Arial, 9 points, italic.
QFont PromptFont();
