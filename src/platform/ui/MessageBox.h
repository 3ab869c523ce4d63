#pragma once

#include <QString>

namespace ui {

enum class Buttons { Ok, YesNo };
enum class Icon { Error, Question, Information, Warning };

// Answers, numbered as the program's dialogs always were.
enum Answer { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

struct MessageRequest {
    QString text;
    QString title;
    Buttons buttons;
    Icon icon;
};

// Shows message boxes; tests put a scripted one in its place.
class MessageRunner {
public:
    virtual ~MessageRunner() = default;
    virtual int ask(const MessageRequest& request) = 0;
};

// Replaces the runner; returns the previous one. nullptr restores the real dialogs.
MessageRunner* setMessageRunner(MessageRunner* runner);

int MessageBox(const QString& text, const QString& title, Buttons buttons, Icon icon);

// The conventional boxes.
void showError(const QString& text);    // "Ошибка", OK, error icon
void showNotice(const QString& text);   // "Сообщение", OK, information icon
void showWarning(const QString& text);  // "Внимание", OK, warning icon
bool confirmDelete(const QString& text = QStringLiteral("Удалить строку?"));  // "Удаление"
bool askWarning(const QString& text);   // "Внимание", Yes/No, warning icon
bool askQuantity(const QString& text);  // "Запрос", Yes/No, warning icon
bool askSave(const QString& text = QStringLiteral("Сохранить изменения?"));  // "Сохраннение"

// A typed text longer than the column that keeps it: says so in the error box and
// returns false, so the caller writes nothing.
bool fitsColumn(const QString& text, int width, const QString& fieldName);

}  // namespace ui
