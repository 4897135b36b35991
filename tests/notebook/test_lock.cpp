/*
 * Checks password protection of a notebook, from the scrambling streams up to the written
 * document. Text goes out through NewEnkryptStream and comes back through NewDekryptStream under
 * the same integer key, which seeds a generator that steps along with the text. On top of that,
 * SetNotebookPassword fills encryptKey and passwordVerifier, the writer puts the contents into a
 * scrambled section when the key is not 0, and encryptLock makes CheckForEnkryptedNotebook refuse
 * until UnlockNotebook accepts the password.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "base/error.h"
#include "base/istream.h"
#include "base/memory.h"
#include "base/ostream.h"
#include "documentsupport/notebook_fixture.h"
#include "documentsupport/written.h"
#include "notebook/filewriter.h"
#include "notebook/lock.h"
#include "notebook/scramble.h"
#include "notebook/textwriter.h"
#include "support/trees.h"

namespace {
class Lock : public NotebookTest {
 protected:
  std::string scrambled(const std::string& text, int32_t key) {
    return WrittenText([&] {
      // putstream is the global output that WrittenText collects from. The scrambling stream wraps
      // it for the length of the text, is closed, and then the plain stream is put back for
      // WrittenText to finish with.
      oOStream* plain = putstream;
      putstream = NewEnkryptStream(plain, key);
      putstream->putText(text.data(), static_cast<int32_t>(text.size()));
      // Scrambling keeps the length: one byte out for each byte in.
      EXPECT_EQ(putstream->bytes, static_cast<int32_t>(text.size()));
      putstream->close();
      putstream = plain;
    });
  }

  std::string unscrambled(const std::string& text, int32_t key) {
    oIStream* in = NewDekryptStream(oNewIMemoryStream(text.data(), static_cast<int32_t>(text.size())), key);
    std::string result;
    // c is an int so that the end value is compared before anything is cut down to a char.
    for (int c = in->getChar(); c != kEndOfInput; c = in->getChar()) result += static_cast<char>(c);
    in->close();
    return result;
  }

  // This method hides the fixture's member of the same name, so the notebook has to be written as
  // NotebookTest::document here and in nb.
  std::string document() {
    return WrittenText([&] { WriteOutFile(nullptr, NotebookTest::document); });
  }

  Notebook* nb() { return NotebookTest::document; }

  // Sets a password as the dialog would hand it over.
  void setPassword(const char* text) {
    // The call takes a writable buffer, so the literal is copied first.
    std::string typed = text;
    SetNotebookPassword(nb(), typed.data());
  }
  bool unlock(const char* text) {
    std::string typed = text;
    return UnlockNotebook(nb(), typed.data());
  }
};

TEST_F(Lock, TheEarlierKeyHashHasFixedValues) {
  // The values are pinned because a section of an earlier program has this hash as its key; a
  // changed hash would no longer open it.
  EXPECT_EQ(HashToKey(""), 0);
  EXPECT_EQ(HashToKey("secret"), 669406);
  EXPECT_EQ(HashToKey("a"), 308460);
  EXPECT_EQ(HashToKey("pi\xB9"), HashToKey("pi?")) << "bytes outside 0x20-0x7E count as '?'";
}

TEST_F(Lock, ScramblingRotatesPrintableCharactersAndStepsTheSeed) {
  // A printable character moves down by the seed modulo 94, wrapping around within the 94 codes
  // from ! to ~. Seed 1 takes ~ to }; the next seed is 269413 + 12345 = 281758, which leaves 40
  // and takes e to =. The newline passes unchanged.
  EXPECT_EQ(scrambled("~e\n", 1), "}=\n");
  EXPECT_EQ(scrambled("a b", 12345), "B l") << "the blank passes and does not step the seed";
  EXPECT_EQ(nextSeed(1), (0x41C65 + 12345) & 0xFFFFF);
}

TEST_F(Lock, UnscramblingGivesEveryTextBack) {
  // The fixed seed gives the same 50 texts on each run. Lengths go from 1 to 300, bytes from 1 to
  // 255 without NUL, and keys from 1 to 0xFFFFF, never 0, which stands for no password.
  std::mt19937 random(7);
  for (int round = 0; round < 50; ++round) {
    std::string text(1 + random() % 300, ' ');
    for (char& c : text) c = static_cast<char>(1 + random() % 255);
    const int32_t key = static_cast<int32_t>(1 + random() % 0xFFFFF);
    // Memory streams keep lines in CR; the input folds CR to LF.
    std::string expected = text;
    for (char& c : expected)
      if (c == '\r') c = '\n';
    EXPECT_EQ(unscrambled(scrambled(text, key), key), expected) << round;
  }
}

TEST_F(Lock, APushedBackCharacterComesOnceWithoutSteppingTheSeed) {
  const std::string text = scrambled("abc", 99);
  oIStream* in = NewDekryptStream(oNewIMemoryStream(text.data(), 3), 99);
  EXPECT_EQ(in->getChar(), 'a');
  // The character is handed back already unscrambled. Were it unscrambled again, or the seed
  // stepped twice for it, this a or the b after it would come out wrong.
  in->unGetChar('a');
  EXPECT_EQ(in->getChar(), 'a');
  EXPECT_EQ(in->getChar(), 'b');
  EXPECT_EQ(in->getChar(), 'c');
  in->close();
}

// Bytes asked for as they are come unscrambled from a scrambled section,
// at most as many as asked, after a pushed-back character.
TEST_F(Lock, BytesReadAsTheyAreComeUnscrambled) {
  const std::string text = scrambled("Q0 2 ab", 77);
  oIStream* in = NewDekryptStream(oNewIMemoryStream(text.data(), static_cast<int32_t>(text.size())), 77);
  EXPECT_EQ(in->getChar(), 'Q');
  in->unGetChar('Q');
  char buf[8] = {};
  int32_t actual = 0;
  in->getBinary(buf, 4, &actual);
  EXPECT_EQ(actual, 4);
  EXPECT_EQ(std::string(buf, 4), "Q0 2");
  // Four of the seven characters are gone, the pushed-back Q among them, so a request for eight
  // gets the last three.
  in->getBinary(buf, 8, &actual);
  EXPECT_EQ(actual, 3);
  EXPECT_EQ(std::string(buf, 3), " ab");
  in->close();
}

TEST_F(Lock, SeekingBackReadsWithTheSeedOfThatPosition) {
  const std::string text = scrambled("ab cd ef", 4242);
  oIStream* in = NewDekryptStream(oNewIMemoryStream(text.data(), static_cast<int32_t>(text.size())), 4242);
  EXPECT_EQ(in->getChar(), 'a');
  EXPECT_EQ(in->getChar(), 'b');
  // The seed depends on the printable characters read so far, so a position alone is not enough to
  // go on from. The stream can return only to places where tell was called; position 1 was passed
  // without it and is refused.
  const int32_t mark = in->tell();
  std::string first;
  for (int i = 0; i < 4; ++i) first += static_cast<char>(in->getChar());
  in->seek(mark);
  std::string again;
  for (int i = 0; i < 4; ++i) again += static_cast<char>(in->getChar());
  EXPECT_EQ(first, " cd ");
  EXPECT_EQ(again, " cd ");
  EXPECT_EQ(oPROTECT(in->seek(1)), 13136) << "a position tell never gave";
  in->close();
}

TEST_F(Lock, ANotebookWithAPasswordWritesAScrambledSectionOpenedByItsKey) {
  AddProps(nb()->theory, "(A (= x 1))");
  setPassword("open sesame");
  ASSERT_NE(nb()->encryptKey, 0);
  EXPECT_EQ(nb()->encryptLock, 0) << "not locked until opened again";
  const std::string text = document();
  // The second number is 300 with a password and 200 without one, as the test of the empty
  // password shows.
  EXPECT_EQ(text.substr(0, text.find('\n')), "~v300 300");
  const std::string opening = "~k" + std::to_string(nb()->encryptKey) + " ?\n";
  const size_t section = text.find(opening);
  ASSERT_NE(section, std::string::npos) << text;
  // The section runs from behind its opening record to the final end record. Unscrambled, it
  // begins with the verifier, goes on with the ordinary records and closes with ~k0, which is
  // itself scrambled.
  const size_t start = section + opening.size();
  const size_t end = text.rfind("~e\n");
  EXPECT_EQ(end, text.size() - 3) << "the end record is in the clear";
  const std::string inside = unscrambled(text.substr(start, end - start), nb()->encryptKey);
  EXPECT_EQ(inside.substr(0, 2 + std::strlen("$argon2id$")), "~K$argon2id$");
  EXPECT_NE(inside.find("\n~f? 14 12 10\n"), std::string::npos);
  EXPECT_NE(inside.find("~A(x=1)~p0\n0 "), std::string::npos);
  EXPECT_EQ(inside.substr(inside.size() - 6), "~k0 ?\n");
  EXPECT_EQ(text.find("open sesame"), std::string::npos);
  EXPECT_EQ(text.find("x=1"), std::string::npos);
}

TEST_F(Lock, ALockedNotebookRefusesUntilItsPasswordIsTyped) {
  setPassword("open sesame");
  // Setting the lock by hand puts the notebook in the state of one that was opened again. A wrong
  // password leaves it locked; the right one clears the lock but not the key.
  nb()->encryptLock = 1;
  EXPECT_EQ(oPROTECT(CheckForEnkryptedNotebook(nullptr)), 13350);
  dialogs.messages.clear();
  EXPECT_FALSE(unlock("open sesam"));
  EXPECT_EQ(dialogs.messages.back().text, oErrorString(13354));
  EXPECT_EQ(oPROTECT(CheckForEnkryptedNotebook(nb())), 13350);
  const int32_t key = nb()->encryptKey;
  EXPECT_TRUE(unlock("open sesame"));
  EXPECT_EQ(dialogs.messages.back().text, oErrorString(13353));
  EXPECT_EQ(oPROTECT(CheckForEnkryptedNotebook(nb())), 0);
  EXPECT_EQ(nb()->encryptKey, key) << "saving keeps the password";
}

TEST_F(Lock, AnEmptyPasswordTakesThePasswordAway) {
  setPassword("x");
  dialogs.messages.clear();
  setPassword("");
  EXPECT_EQ(nb()->encryptKey, 0);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, oErrorString(13352));
  EXPECT_EQ(document().substr(0, 10), "~v300 200\n");
}

TEST_F(Lock, ASectionOfAnEarlierProgramUnlocksByItsHashAndGetsAVerifier) {
  // A key without a verifier is what such a section leaves behind. The password is then compared
  // by its hash, and the first success stores an Argon2id verifier.
  nb()->encryptKey = HashToKey("old");
  nb()->encryptLock = 1;
  EXPECT_FALSE(unlock("older"));
  EXPECT_TRUE(unlock("old"));
  EXPECT_EQ(std::string(nb()->passwordVerifier).substr(0, 10), "$argon2id$");
  EXPECT_NE(nb()->encryptKey, 0);
  EXPECT_EQ(document().find("$argon2id$"), std::string::npos) << "the verifier is scrambled";
}
// Verifiers as a document may hold them: only the cost this program
// writes (64 MiB, two passes, one lane) is taken.
TEST_F(Lock, AVerifierOfAnotherCostIsRefused) {
  const std::string salt = "$c29tZXNhbHRzb21lc2FsdA$" + std::string(43, 'A');
  const struct {
    const char* parameters;
    int16_t error;
  } cases[] = {
      {"m=65536,t=2,p=1", 0},
      {"m=4194304,t=2,p=1", 13471},
      {"m=65536,t=100000,p=1", 13471},
      {"m=65536,t=2,p=4", 13471},
      {"m=8,t=1,p=1", 13471},
  };
  for (const auto& c : cases) {
    const std::string verifier = std::string("$argon2id$v=19$") + c.parameters + salt;
    // Cleared for each case, so that a refused verifier has to leave the field empty. Only the
    // cost differs between the cases; salt and hash stay the same.
    nb()->passwordVerifier[0] = 0;
    EXPECT_EQ(oPROTECT(SetPasswordVerifier(nb(), verifier.c_str())), c.error) << c.parameters;
    if (c.error) oDropError();
    EXPECT_EQ(nb()->passwordVerifier, c.error ? std::string() : verifier) << c.parameters;
  }
}
}  // namespace
