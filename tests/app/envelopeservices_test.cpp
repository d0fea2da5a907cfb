// The main program's part of envelope runs: its mail-merge object and the question between hand-fed envelopes.
#include "app/envelopeservices.h"

#include "printing/mailmerge/fwkseriendruck.h"
#include "widgets/extdialog.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <memory>

// Installs the envelope services on a throwaway window and checks, through the one shared
// mail-merge info, which dialog and callback they leave there and what remains once that window is
// destroyed.
TEST(EnvelopeServices, TheProgramsMailMergeAsksBetweenHandFedEnvelopes)
{
    TFWKSeriendruckInfo& info = FWKSeriendruckInfo();
    EXPECT_EQ(&GetSeriendruckInfo(), &info) << "the program's data source";
    auto window = std::make_unique<QWidget>();
    InstallEnvelopeServices(window.get());
    auto* question = dynamic_cast<TExtDialog*>(info.DlgBestaetigung);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->Title(), QStringLiteral("Bestätigung!"));
    EXPECT_EQ(question->Info().value(0), QStringLiteral("Warten Sie bis der aktuelle Briefumschlag"));
    EXPECT_EQ(question->Info().value(5), QStringLiteral("Soll der Druck nun fortgesetzt werden?"));
    EXPECT_EQ(question->BtnSystem(), TBtnSystemSet({mbYes, mbCancel}));
    EXPECT_TRUE(bool(info.AskPdfFileName));
    window.reset();
    EXPECT_EQ(info.DlgBestaetigung, nullptr) << "gone with the window";
    // The info object outlives this test and the window's end clears only the dialog, so the
    // callback is taken out by hand.
    info.AskPdfFileName = nullptr;
}
