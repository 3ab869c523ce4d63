/*
 * Switches a catalogue list into pick mode and back by hiding, showing and recaptioning its
 * buttons and storing the mode in Tag; leaving sets Tag to 0 and makes add the default button
 * again.
 */
#include "PickMode.h"

#include "Form.h"
#include "SearchBox.h"

#include <QPushButton>

namespace ui {

void enterPickMode(Form& list, const ListControls& controls, int mode)
{
    list.Tag = mode;
    controls.add->setVisible(false);
    controls.remove->setVisible(false);
    controls.edit->setText(QStringLiteral("Выбрать"));
    controls.edit->setVisible(true);
    list.setDefaultButton(controls.edit);
    controls.search->setVisible(true);
    controls.search->clear();
}

void leavePickMode(Form& list, const ListControls& controls)
{
    list.Tag = 0;
    controls.add->setVisible(true);
    controls.remove->setVisible(true);
    controls.edit->setText(QStringLiteral("Изменить"));
    controls.search->clear();
    list.setDefaultButton(controls.add);
}

}  // namespace ui
