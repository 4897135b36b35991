/*
 * Sets, checks and removes a notebook's password, and writes the scrambled section a notebook with
 * a password is saved as. The state lives in the Notebook: encryptKey (0 for no password),
 * encryptLock, and passwordVerifier, whose empty text means that the key itself is the password's
 * hash. The commands read a password from a dialog, hand it to SetNotebookPassword or
 * UnlockNotebook, and then zero the answers. Hashing a verifier and drawing a key need startSodium
 * to have run.
 */
#include "notebook/lock.h"

#include <sodium.h>

#include <cstring>
#include <string>

#include "base/error.h"
#include "base/errordialog.h"
#include "base/ostream.h"
#include "dialogs/password.h"
#include "notebook/commands.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/scramble.h"
#include "notebook/textwriter.h"

namespace {
constexpr int16_t kErrLocked = 13350;
constexpr int16_t kMsgPasswordSet = 13351;
constexpr int16_t kMsgPasswordRemoved = 13352;
constexpr int16_t kMsgUnlocked = 13353;
constexpr int16_t kErrWrongPassword = 13354;
constexpr int16_t kErrOutOfMemory = -108;
constexpr int16_t kErrTypingsDiffer = 13349;
constexpr int16_t kErrVerifierCost = 13471;

// The fixed choices of the key hash of sections without a verifier.
constexpr int32_t kHashStart = 0x5A5A5;
constexpr int kHashSubstitute = '?';
constexpr int kHashShiftLeft = 5;
constexpr int kHashShiftRight = 13;
constexpr int32_t kHashZeroReplacement = 0x1D3B5;
constexpr int32_t kKeyMask = 0xFFFFF;

// crypto_pwhash_str fills up to crypto_pwhash_STRBYTES bytes of the notebook's array, terminator
// included.
static_assert(kPasswordVerifierSize >= crypto_pwhash_STRBYTES);

// sodium_init may be called again after it has succeeded, so the functions that need the library
// simply call this first; only a negative result is a failure.
void startSodium() {
  if (sodium_init() < 0) oError(kErrOutOfMemory);
}

// A random key from 1 to 2^20 - 1.
int32_t freshKey() { return static_cast<int32_t>(randombytes_uniform(kKeyMask)) + 1; }

// The library draws a new salt for each call, so the same password gives a different verifier
// every time and two verifiers cannot be compared as text.
void makeVerifier(Notebook* nb, const char* password) {
  if (crypto_pwhash_str(nb->passwordVerifier, password, std::strlen(password),
                        crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    oError(kErrOutOfMemory);
}

// The start of every verifier makeVerifier writes: the hash, its version
// and its memory (KiB), passes and lanes.
const std::string& ownParameters() {
  // The limit is in bytes and the text in KiB: a limit of 64 MiB, for instance, reads m=65536.
  static const std::string text = std::string(crypto_pwhash_STRPREFIX) + "v=19$m=" +
                                  std::to_string(crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024) +
                                  ",t=" + std::to_string(crypto_pwhash_OPSLIMIT_INTERACTIVE) + ",p=1$";
  return text;
}

// A verifier, when there is one, decides alone; the key is then random and says nothing about the
// password.
bool passwordMatches(const Notebook* nb, const char* password) {
  if (nb->passwordVerifier[0])
    return crypto_pwhash_str_verify(nb->passwordVerifier, password, std::strlen(password)) == 0;
  const int32_t key = HashToKey(password);
  return sodium_memcmp(&key, &nb->encryptKey, sizeof key) == 0;
}

void wipe(char* password) { sodium_memzero(password, std::strlen(password)); }
}  // namespace

int32_t HashToKey(const char* password) {
  if (!*password) return 0;
  int32_t state = kHashStart;
  for (const char* p = password; *p; ++p) {
    const auto byte = static_cast<unsigned char>(*p);
    const int c = byte < 0x20 || byte > 0x7E ? kHashSubstitute : byte;
    // The mask keeps 20 bits, so the left shift stays within 25 bits and cannot overflow. For "a",
    // 0x5A5A5 gives 0xB4B4A0 ^ 0x2D ^ 0x61 = 0xB4B4EC, masked to 0x4B4EC.
    state = ((state << kHashShiftLeft) ^ (state >> kHashShiftRight) ^ c) & kKeyMask;
  }
  // A key of 0 would read as no password.
  return state ? state : kHashZeroReplacement;
}

void CheckForEnkryptedNotebook(Notebook* nb) {
  const Notebook* notebook = nb ? nb : ActiveNotebook;
  // Both fields count: a failed UnlockNotebook sets encryptLock even where there is no key, and
  // that alone does not lock.
  if (notebook && notebook->encryptKey && notebook->encryptLock) oError(kErrLocked);
}

void SetNotebookPassword(Notebook* nb, char* password) {
  startSodium();
  if (!*password) {
    nb->encryptKey = 0;
    nb->encryptLock = 0;
    nb->passwordVerifier[0] = 0;
    oInfoDialog(kMsgPasswordRemoved);
    return;
  }
  makeVerifier(nb, password);
  // The hash must be made before this, as wiping leaves an empty string.
  wipe(password);
  nb->encryptKey = freshKey();
  nb->encryptLock = 0;
  oInfoDialog(kMsgPasswordSet);
}

bool UnlockNotebook(Notebook* nb, char* password) {
  startSodium();
  const bool matches = passwordMatches(nb, password);
  // Only here is the typed password at hand to make a verifier from; the hash then gives way to a
  // random key. A key of 0, matched by the empty password, is left alone.
  if (matches && !nb->passwordVerifier[0] && nb->encryptKey) {
    makeVerifier(nb, password);
    nb->encryptKey = freshKey();
  }
  wipe(password);
  nb->encryptLock = !matches;
  if (matches)
    oInfoDialog(kMsgUnlocked);
  else
    oErrorDialog(kErrWrongPassword);
  return matches;
}

// A verifier costs what makeVerifier spends, no more and no less: a
// document cannot make an Unlock take any time or memory it asks for.
void SetPasswordVerifier(Notebook* nb, const char* verifier) {
  const size_t length = std::strlen(verifier);
  // The length must leave room for the terminator, which the copy below takes along.
  if (length >= sizeof nb->passwordVerifier ||
      std::strncmp(verifier, crypto_pwhash_STRPREFIX, std::strlen(crypto_pwhash_STRPREFIX)) != 0)
    oError(kErrBadStreamData);
  startSodium();
  // The text comparison also fixes the lanes, which the library's check does not compare; that
  // check in turn rejects a text it cannot parse.
  if (std::strncmp(verifier, ownParameters().c_str(), ownParameters().size()) != 0 ||
      crypto_pwhash_str_needs_rehash(verifier, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                     crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    oError(kErrVerifierCost);
  std::memcpy(nb->passwordVerifier, verifier, length + 1);
}

void WriteLockedSection(Notebook* nb, void (*write)(Notebook* nb)) {
  putstream->putF("~k%ld ?\n", static_cast<long>(nb->encryptKey));
  oOStream* plain = putstream;
  putstream = NewEnkryptStream(plain, nb->encryptKey);
  try {
    if (nb->passwordVerifier[0]) putstream->putF("~K%s\n", nb->passwordVerifier);
    write(nb);
    putstream->putString("~k0 ?\n");
  } catch (...) {
    // The caller's stream is put back before the error travels on, so later output does not go
    // into the closed scrambling stream.
    putstream->close();
    putstream = plain;
    throw;
  }
  putstream->close();
  putstream = plain;
}

namespace {
// The two typings must agree; when they do not, the user is told and asked
// again. False when the dialog is cancelled.
bool choosePassword(ChoosePasswordAnswers* answers) {
  for (;;) {
    // Each round starts from zeroed answers, so nothing of a rejected pair remains.
    sodium_memzero(answers, sizeof *answers);
    if (!DoChoosePasswordDialog(answers)) return false;
    if (std::strcmp(answers->Password, answers->Passwordhold) == 0) return true;
    oErrorDialog(kErrTypingsDiffer);
  }
}
}  // namespace

void DoChangePassword() {
  if (!ActiveNotebook) return;
  // A locked notebook raises here, before the dialog is shown.
  CheckForEnkryptedNotebook(ActiveNotebook);
  ChoosePasswordAnswers answers;
  const bool chosen = choosePassword(&answers);
  if (chosen) SetNotebookPassword(ActiveNotebook, answers.Password);
  // SetNotebookPassword wipes only Password; this clears the second typing too.
  sodium_memzero(&answers, sizeof answers);
  if (chosen) PrefsChanged();
}

namespace {
// The unlock dialog for the notebook: whether a password was typed, and
// whether it unlocked the notebook.
struct UnlockTry {
  bool typed;
  bool unlocked;
};
UnlockTry tryToUnlock(Notebook* nb) {
  UnlockPasswordAnswers answers;
  sodium_memzero(&answers, sizeof answers);
  UnlockTry tried = {DoUnlockPasswordDialog(&answers) != 0, false};
  if (tried.typed) tried.unlocked = UnlockNotebook(nb, answers.Password);
  sodium_memzero(&answers, sizeof answers);
  // A wrong password can change the lock as well, so the titles are refreshed after either
  // outcome.
  if (tried.typed) ShowNotebookTitles(nb);
  return tried;
}
}  // namespace

bool AskToUnlock(Notebook* nb) { return tryToUnlock(nb).unlocked; }

void DoUnlockPassword() {
  if (!ActiveNotebook) return;
  if (tryToUnlock(ActiveNotebook).typed) PrefsChanged();
}
