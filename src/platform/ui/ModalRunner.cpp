/*
 * Keeps one replaceable runner behind modalRunner(): by default it runs the form's own exec(), and
 * setModalRunner turns nullptr back into that default, so modalRunner() always has a runner to
 * return.
 */
#include "ModalRunner.h"

#include "Form.h"

namespace ui {

namespace {

class EventLoopRunner : public ModalRunner {
public:
    int run(Form& form) override { return form.exec(); }
};

EventLoopRunner eventLoopRunner;
ModalRunner* current = &eventLoopRunner;

}  // namespace

ModalRunner* setModalRunner(ModalRunner* runner)
{
    ModalRunner* previous = current;
    current = runner ? runner : &eventLoopRunner;
    return previous;
}

ModalRunner& modalRunner()
{
    return *current;
}

}  // namespace ui
