#pragma once

#include <ui/Form.h>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QTimer;

// The main window: the menu of every function of the system and the keeper of the build
// stamp. Hidden until the sign-in shows it modally.
class TForm1 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    // The caption names the connection the sign-in is making, whether or not it opens.
    void showConnection(const QString& caption) { setCaption(caption); }
    // After the sign-in: the menu with the session's rights, until it is closed. Without
    // catalogue rights "Справочники" and the items switched with it are off.
    void openMenu();

    QLabel* Image1;
    QMenuBar* MainMenu1;
    QTimer* Timer1;
    QPushButton* Button1;

    // Menu items, named as the program names them. A submenu's item is its menu action.
    QAction* N2;   // Справочники
    QAction* N19;  //   Подразделения
    QAction* N1;   //   Персонал
    QAction* N8;   //   Должности
    QAction* N21;  //   Роли
    QAction* N24;  //   Контрагенты
    QAction* N9;   //   Вид номенклатуры
    QAction* N3;   //   ТМЦ
    QAction* N6;   //   Операции
    QAction* N4;   //   Техпроцессы
    QAction* N20;  //   Администрарование
    QAction* N29;  // Снабжение
    QAction* N30;  //   Потребность
    QAction* N31;  //   Закупка
    QAction* N13;  // Склады
    QAction* N15;  //   Склад сырья и заготовок
    QAction* N14;  //   Склад ГП и заготовок
    QAction* N33;  //   Движение
    QAction* N18;  // Производство
    QAction* N25;  //   Номенклатура
    QAction* N26;  //   Заявки
    QAction* N27;  //   Табель (handler N18Click)
    QAction* N16;  // Маркетинг
    QAction* N17;  //   Заявки в производство
    QAction* N32;  //   Заявки на отгрузку
    QAction* N11;  //   Табель по времени
    QAction* N7;   // Отчеты
    QAction* N10;  //   Сводные отчеты
    QAction* N12;  // База
    QAction* N28;  //   Очистить базу
    QAction* N5;   //   Выход

    // Creates the data module and the sign-in window.
    // Throws db::Error when the data module's stored connection cannot be opened.
    void FormCreate() override;
    void FormActivate() override;
    void Timer1Timer();
    void Button1Click();
    void N5Click();

    void N19Click();
    void N1Click();
    void N8Click();
    void N21Click();
    void N24Click();
    void N9Click();
    void N3Click();
    void N6Click();
    void N4Click();
    void N20Click();
    void N30Click();
    void N31Click();
    void N15Click();
    void N14Click();
    void N33Click();
    void N25Click();
    void N26Click();
    void N18Click();
    void N17Click();
    void N32Click();
    void N11Click();
    void N10Click();
    void N28Click();

private:
    QMenu* submenu(const char* name, const QString& caption, QAction*& item);
    QAction* item(QMenu* menu, const char* name, const QString& caption);
};

inline TForm1* Form1 = nullptr;
