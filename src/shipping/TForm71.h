#pragma once

#include <optional>
#include <ui/Form.h>

class QPushButton;
namespace ui {
class NumberBox;
}

// The quantity of a production line to put on a shipment request.
class TForm71 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm71(QWidget* parent = nullptr);

    // Proposes `available` (produced and not yet on a request) and refuses more; nothing when
    // cancelled.
    std::optional<double> askQuantity(double available);

    ui::NumberBox* Edit1;
    QPushButton* Button1;
    QPushButton* Button2;

    void Button1Click();
    void Button2Click();

private:
    double available_ = 0;
    std::optional<double> entered_;
};

inline TForm71* Form71 = nullptr;
