#pragma once

namespace ui {

class Form;

// Runs a window modally; tests put a scripted runner in its place.
class ModalRunner {
public:
    virtual ~ModalRunner() = default;
    virtual int run(Form& form) = 0;
};

// Replaces the runner; returns the previous one. nullptr restores the real event loop.
ModalRunner* setModalRunner(ModalRunner* runner);
ModalRunner& modalRunner();

}  // namespace ui
