// Test-side runner of one kind of printing dialog: shows it without a nested loop, lets the test act on it and
// answers with what the test returns; records help requests.
#pragma once

#include "widgets/appservices.h"
#include "widgets/modaldialog.h"
#include "widgets/modalresults.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QList>

#include <functional>

namespace printuitest {

template <typename Dialog>
class TDialogRunner : public TModalRunner {
public:
    explicit TDialogRunner(std::function<int(Dialog&)> Act) : FAct(std::move(Act)) { SetModalRunner(this); }
    ~TDialogRunner() override { SetModalRunner(nullptr); }
    int RunModal(QDialog* D) override
    {
        auto* dialog = qobject_cast<Dialog*>(D);
        EXPECT_NE(dialog, nullptr);
        D->show();
        return dialog ? FAct(*dialog) : int(mrCancel);
    }

private:
    std::function<int(Dialog&)> FAct;
};

struct THelpRecorder : TAppHelpService {
    QList<int> Contexts;
    void HelpContext(int Context) override { Contexts.append(Context); }
};

} // namespace printuitest
