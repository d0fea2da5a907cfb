// The pool of hint texts: every hint of the program passes through it before it is shown.
#pragma once

#include <QColor>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>

class TTextPool {
public:
    // The pool with its fixed entries.
    TTextPool();

    void AddText(const QString& ID, const QString& Text);
    // The text under ID; "<???>" when the pool has none.
    QString GetText(const QString& ID) const;
    // A hint beginning with "#" becomes the pool's text of that identifier; then every "~" becomes a line break.
    void ShowHint(QString& HintStr) const;

private:
    // Identifiers compare without regard to case, as in a sorted string list.
    QMap<QString, QString> FTexts;
};

// The one pool of the program.
TTextPool& TextPool();

// Prepares every tooltip of the program through the hint event before it is shown, in the hint colour and for five
// times the usual pause. Installed on the application; sets the tooltip palette.
class THintFilter : public QObject {
public:
    static constexpr int HintHidePauseMs = 5 * 2500;
    static QColor HintColor() { return QColor(255, 255, 224); }

    THintFilter(std::function<void(QString&)> OnShowHint, QObject* Parent);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    std::function<void(QString&)> FOnShowHint;
};
