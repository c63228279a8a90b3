// The players' folders in the persistent data folder: the one sorted list of players that every place which
// lists them uses (the player picker, the progress graph), the rules for a name a child types, and the names a
// removed player's folder is moved to.
//
// A player is a folder directly in the data folder, named by the player's name. A name a child types is data,
// never a path: it is trimmed, upper-cased letter by letter (ä becomes Ä) and put in composed form, and it is
// refused when it could name anything but one plain folder of its own. Removing a player moves the folder to
// "__" + name (or "__" + digit + name), so the child's files stay on disk and an adult can give them back by
// renaming the folder.
//
// This holds no state and includes no other record of the game, so the records (PlayerInfo, the results log,
// the world history) and the scenes can all use it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class PlayerFolders {
 public:
  // Why a typed name was refused; None when it was taken.
  enum class Refusal {
    None,
    Empty,       // nothing but blanks
    BadLetters,  // ".", "..", a slash, a backslash, a control character, a sign no folder may hold, a leading "_",
                 // a trailing dot, a broken letter, or a name a computer keeps for a device
    TooLong,     // more than kMaxLetters letters
    Taken,       // another player (or any file of the data folder) has this name, in any case
    NotMade,     // the computer refused to make the folder
  };

  static constexpr int kMaxLetters = 30;
  // The practice profile's folder: deleted whenever the player-selection scene loads, never listed.
  static constexpr const char* kPracticeFolder = "_CustomPlayer";
  static constexpr const char* kRemovedPrefix = "__";

  // ---- names a child types ----

  // Trimmed, composed (a letter and its combining mark become one letter) and upper-cased letter by letter.
  // Bytes that do not read as letters are kept as they are (the check then refuses them).
  static std::string Normalise(std::string_view typed);
  // The rules for an already normalised name (Taken and NotMade are not judged here).
  static Refusal CheckName(std::string_view normalised);
  // Upper case, letter by letter, of whatever is given (a name shown or compared); bytes that do not read as
  // letters are kept.
  static std::string UpperCase(std::string_view text);
  // The number of letters: a combining mark belongs to the letter before it.
  static int LetterCount(std::string_view text);
  // The name shortened for showing: when it has more than `maxLetters` letters, its first `maxLetters` - 2
  // letters and "..."; never cut inside a letter.
  static std::string Shorten(std::string_view name, int maxLetters);

  // ---- the folders ----

  // The listed players of the data folder, sorted (by their upper-case form, then as they are written), so
  // every place that lists them agrees on the order. Skips removed players ("__"), "Models", the practice
  // profile, hidden folders and any folder whose name could not be used as a player's.
  static std::vector<std::string> ListPlayers(const std::string& dataFolder);
  static std::vector<std::string> ListPlayers();  // of Application::persistentDataPath()
  // The listed player whose name is this typed name (normalised and compared in upper case), or "" for none.
  // "Mia" and "MIA" are one child.
  static std::string FindPlayer(const std::vector<std::string>& players, std::string_view typed);
  // The folder of a player; throws std::invalid_argument for a name that is no plain folder name.
  static std::string FolderOf(const std::string& playerName);
  // A name is safe as a folder of the data folder: not empty, ".", "..", and no separator or control character.
  // (Weaker than the typed-name rules: old folders made before them stay usable.) Gives the reason in `why`.
  static bool IsSafeFolderName(std::string_view name, std::string* why = nullptr);

  // Makes the folder for a typed name. On success `made` is the player's name; otherwise the refusal.
  static Refusal CreatePlayer(std::string_view typed, std::string& made);
  // Moves a listed player's folder aside ("__" + name, then "__" + d + name for d = 0..9; when all those are
  // taken, deletes the folder only if it is empty). False, with the reason in `why`, when nothing was moved.
  static bool RemovePlayer(const std::string& playerName, std::string* why = nullptr);
  // The name the folder would be moved to, or "" when every removal name is taken.
  static std::string RemovalName(const std::string& dataFolder, const std::string& playerName);
};
