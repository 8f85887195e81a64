// The window base's keys: FormKeyPress takes the character keys, and Escape
// clicks the window's cancel button when it has one.
#include "ui/Form.h"
#include "TestSupport.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

namespace {

class TKeyForm : public TForm {
public:
    TKeyForm() : TForm(nullptr, {.clientSize = {200, 100}})
    {
        Cancel = new QPushButton(this);
        Other = new QPushButton(this);
        connect(Cancel, &QPushButton::clicked, this, [this] { events += "cancel "; });
        connect(Other, &QPushButton::clicked, this, [this] { events += "other "; });
        FinishCreation();
    }
    void FormKeyPress(QChar key) override
    {
        events += key == EscapeChar ? "escape " : "key ";
    }
    using TForm::SetCancelButton;

    QPushButton* Cancel;
    QPushButton* Other;
    std::string events;
};

TEST(FormKeys, EscapeClicksTheCancelButtonAfterFormKeyPress)
{
    TestApp();
    TKeyForm form;
    form.show();
    const auto press = [&form](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        form.events.clear();
        QTest::keyClick(&form, key, modifiers);
        return form.events;
    };

    // none set: Escape reaches FormKeyPress only and closes nothing
    EXPECT_EQ(press(Qt::Key_Escape), "escape ");
    EXPECT_TRUE(form.isVisible());

    form.SetCancelButton(form.Cancel);
    EXPECT_EQ(press(Qt::Key_Escape), "escape cancel ");
    EXPECT_EQ(press(Qt::Key_Escape, Qt::ShiftModifier), "escape "); // plain Escape only
    EXPECT_TRUE(form.isVisible()); // the button decides what happens

    form.SetCancelButton(form.Other); // the cancel button can change (a page of its own)
    EXPECT_EQ(press(Qt::Key_Escape), "escape other ");
    form.SetCancelButton(nullptr);
    EXPECT_EQ(press(Qt::Key_Escape), "escape ");

    form.SetCancelButton(form.Cancel);
    delete form.Cancel; // a button that is gone is no cancel button
    EXPECT_EQ(press(Qt::Key_Escape), "escape ");
}

} // namespace
