/*
 * Checks the dialogs that set, change and remove a notebook's password and unlock a notebook. A
 * test first queues what the user will type, then runs the command, which takes the queued answers
 * in order, and finally compares the messages shown with the texts of their error numbers. The
 * outcome is also read from encryptKey, nonzero once a password is set, and encryptLock, which is
 * 1 after a notebook with a password has been saved and opened again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "base/istream.h"
#include "dialogs/password.h"
#include "documentsupport/notebook_fixture.h"
#include "documentsupport/written.h"
#include "notebook/commands.h"
#include "notebook/filewriter.h"
#include "notebook/lock.h"
#include "notebook/textreader.h"
#include "platform/resources.h"
#include "platform/resourcetext.h"
#include "support/trees.h"

namespace {
class PasswordDialogs : public NotebookTest {
 protected:
  // The fixture's document becomes active again before the reopened notebook is deleted, so the
  // active notebook is never a deleted one. In tests that reopen nothing the pointer is null and
  // the delete does nothing.
  void TearDown() override {
    SetActiveNotebook(document);
    delete reopened;
    NotebookTest::TearDown();
  }

  // The user types the two texts into dialog 844 and closes it with the item.
  void typeTwice(const char* password, const char* again, int closing = kPasswordOK) {
    // Copied into strings that the lambda captures by value, because it runs only later, when the
    // command opens the dialog.
    const std::string first = password, second = again;
    dialogs.script({kChoosePasswordDialog,
                    [=](oDialogItems& items) {
                      items.text[kPasswordField] = first;
                      items.text[kPasswordAgainField] = second;
                    },
                    closing});
  }
  void typeOnce(const char* password) {
    const std::string typed = password;
    dialogs.script({kUnlockPasswordDialog, [=](oDialogItems& items) { items.text[kPasswordField] = typed; },
                    kPasswordOK});
  }

  std::vector<std::string> messageTexts() const {
    std::vector<std::string> texts;
    for (const auto& m : dialogs.messages) texts.push_back(m.text);
    return texts;
  }

  // The notebook saved and opened again; the new one is active.
  Notebook* saveAndReopen() {
    // The text is a local that outlives the stream reading from it, which is closed before the
    // return. Call this once in a test: reopened holds a single notebook, and TearDown deletes
    // only that one.
    const std::string text = WrittenText([&] { WriteOutFile(nullptr, document); });
    reopened = new Notebook;
    oIStream* in = oNewIMemoryStream(text.data(), static_cast<int32_t>(text.size()));
    DocumentWindow window;
    EXPECT_EQ(oPROTECT(ReadDocument(reopened, in, &window)), 0);
    in->close();
    return reopened;
  }

  Notebook* reopened = nullptr;
};

TEST_F(PasswordDialogs, BothFieldsOfEachDialogShowBullets) {
  const oDialogResource* choose = oGetDialog(kChoosePasswordDialog);
  const oDialogResource* unlock = oGetDialog(kUnlockPasswordDialog);
  ASSERT_TRUE(choose && unlock);
  // Item numbers start at 1 and the vector at 0, hence the subtraction. The first item is checked
  // below as one that is not hidden.
  EXPECT_TRUE(choose->items[kPasswordField - 1].hidden);
  EXPECT_TRUE(choose->items[kPasswordAgainField - 1].hidden);
  EXPECT_EQ(choose->items[kPasswordField - 1].kind, oDialogItemKind::edit);
  EXPECT_TRUE(unlock->items[kPasswordField - 1].hidden);
  EXPECT_FALSE(choose->items[0].hidden);
}

TEST_F(PasswordDialogs, APasswordTypedTwiceLocksTheNotebookWhenItIsOpenedAgain) {
  typeTwice("open sesame", "open sesame");
  DoChangePassword();
  EXPECT_EQ(messageTexts(), std::vector<std::string>{oErrorString(13351)});
  EXPECT_NE(document->encryptKey, 0);
  EXPECT_EQ(document->encryptLock, 0) << "setting a password does not lock the notebook";
  Notebook* nb = saveAndReopen();
  EXPECT_EQ(nb->encryptLock, 1);
  // The refusal comes before any dialog: the count of dialogs shown stays at the 1 from setting
  // the password.
  EXPECT_EQ(oPROTECT(DoChangePassword()), 13350) << "a locked notebook's password is not changed";
  EXPECT_EQ(dialogs.shown.size(), 1u);
  typeOnce("open sesame");
  DoUnlockPassword();
  EXPECT_EQ(nb->encryptLock, 0);
  EXPECT_EQ(dialogs.messages.back().text, oErrorString(13353));
}

TEST_F(PasswordDialogs, TwoDifferentTypingsBringTheMessageAndTheDialogBack) {
  // Both typings are queued up front, since one DoChangePassword call asks again after a mismatch:
  // 13349 for the first pair, then 13351 for the second.
  typeTwice("open sesame", "open sesane");
  typeTwice("secret", "secret");
  DoChangePassword();
  EXPECT_EQ(messageTexts(), (std::vector<std::string>{oErrorString(13349), oErrorString(13351)}));
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[1].second.text[kPasswordField], "") << "the dialog comes back empty";
  EXPECT_EQ(dialogs.shown[1].second.text[kPasswordAgainField], "");
  Notebook* nb = saveAndReopen();
  // UnlockNotebook takes a writable buffer, so the password is kept in a string and not passed as
  // a literal. That "secret" opens the notebook shows the second typing was the one stored.
  std::string typed = "secret";
  EXPECT_TRUE(UnlockNotebook(nb, typed.data()));
}

TEST_F(PasswordDialogs, CancellingLeavesThePasswordAsItWas) {
  // The two texts agree, so it is the Cancel item alone that keeps the key at 0.
  typeTwice("open sesame", "open sesame", kPasswordCancel);
  DoChangePassword();
  EXPECT_EQ(document->encryptKey, 0);
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(PasswordDialogs, AnEmptyPasswordTakesThePasswordAway) {
  typeTwice("open sesame", "open sesame");
  DoChangePassword();
  typeTwice("", "");
  DoChangePassword();
  // The key set by the first call is back to 0, and the message is 13352, not the 13351 of a
  // password being set.
  EXPECT_EQ(document->encryptKey, 0);
  EXPECT_EQ(dialogs.messages.back().text, oErrorString(13352));
}

TEST_F(PasswordDialogs, AWrongPasswordLeavesTheNotebookLocked) {
  typeTwice("open sesame", "open sesame");
  DoChangePassword();
  Notebook* nb = saveAndReopen();
  // One letter short of the real password; the lock stays at 1 and the message is 13354.
  typeOnce("open sesam");
  DoUnlockPassword();
  EXPECT_EQ(nb->encryptLock, 1);
  EXPECT_EQ(dialogs.messages.back().text, oErrorString(13354));
}

// Uses the fixture's own document, which was never given a password; the message is 13353, the
// same as after a real unlocking.
TEST_F(PasswordDialogs, UnlockingANotebookWithoutPasswordByAnEmptyOneSucceeds) {
  typeOnce("");
  DoUnlockPassword();
  EXPECT_EQ(dialogs.messages.back().text, oErrorString(13353));
}
}  // namespace
