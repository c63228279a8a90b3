// The game's texts: the translation-file reader on good and damaged files, the lookup with its English fallback,
// and the three packaged languages.
#include "playerselect/Languages.hpp"

#include <gtest/gtest.h>

#include "platform/Files.hpp"
#include "platform/Harness.hpp"
#include "platform/Log.hpp"
#include "platform/World.hpp"

namespace {

// Puts the packaged texts back after a test that read another folder.
struct LanguagesTest : ::testing::Test {
  // Built with the fixture and destroyed after TearDown has run, so a live world stands behind
  // each lang and LogRing call of a test, and dataPath() can still be asked while the packaged
  // texts are read back.
  sb::Harness h;
  std::string Dir(const std::string& name) {
    const std::string d = sb::Path::Combine(h.dataDir(), name);
    sb::Directory::CreateDirectory(d);
    return d;
  }
  void TearDown() override { lang::LoadFolder(sb::Path::Combine(sb::Application::dataPath(), "lang")); }
};

TEST(PoReader, ReadsEscapesContinuedLinesContextsAndUtf8) {
  // One text mixes the forms the reader must take: a UTF-8 byte order mark in front, five lines
  // ending in CRLF and the rest in LF. A doubled backslash here is a single one in the text, so
  // the reader itself has to turn \n, \t, \" and the octal digits into characters.
  const char* po =
      "\xEF\xBB\xBF# a comment\r\n"
      "msgid \"\"\r\n"
      "msgstr \"\"\r\n"
      "\"Language: fi\\n\"\r\n"
      "\r\n"
      "#. shown on the button\n"
      "msgctxt \"greeting\"\n"
      "msgid \"Hello\"\n"
      "msgstr \"Hei \\\"sinä\\\"\\n\"\n"
      "\"toinen rivi\\t\\\\\"\n"
      "\n"
      "msgid \"Plain key\"\n"
      "msgstr \"Avain ilman roolia\"\n"
      "\n"
      "#, fuzzy\n"
      "msgctxt \"unsure\"\n"
      "msgid \"Maybe\"\n"
      "msgstr \"Ehkä\"\n"
      "\n"
      "msgctxt \"untranslated\"\n"
      "msgid \"Not yet\"\n"
      "msgstr \"\"\n"
      "\n"
      "msgctxt \"octal\"\n"
      "msgid \"A\"\n"
      "msgstr \"\\303\\244\"\n"
      "#~ msgid \"old\"\n"
      "#~ msgstr \"vanha\"\n";
  lang::Catalog c;
  std::string error;
  ASSERT_TRUE(lang::ParsePo(po, c, error)) << error;
  // The two quoted lines are joined with nothing between them: the line break comes from the \n
  // escape that ends the first piece, not from the end of the line in the file.
  EXPECT_EQ(c.texts.at("greeting"), "Hei \"sinä\"\ntoinen rivi\t\\");
  EXPECT_EQ(c.english.at("greeting"), "Hello");
  // An entry without a msgctxt is kept under its msgid, which then serves as the role.
  EXPECT_EQ(c.texts.at("Plain key"), "Avain ilman roolia");
  EXPECT_EQ(c.texts.count("unsure"), 0u) << "a fuzzy entry is not shown";
  // The source text of a fuzzy entry is still kept, so the lookup has English to fall back on
  // although the unsure translation is left out.
  EXPECT_EQ(c.english.at("unsure"), "Maybe");
  EXPECT_EQ(c.texts.count("untranslated"), 0u);
  // Octal 303 and 244 are the bytes C3 and A4, which together make one UTF-8 letter; the escapes
  // must be joined as bytes, not turned into two characters.
  EXPECT_EQ(c.texts.at("octal"), "ä");
  EXPECT_EQ(c.texts.count(""), 0u) << "the header is no text";
  // Greeting, the plain key and the octal entry remain. The header, the fuzzy and the untranslated
  // entry and the retired one behind #~ add nothing.
  EXPECT_EQ(c.texts.size(), 3u);
}

TEST(PoReader, RefusesDamagedFilesWithTheLineAndKeepsNothing) {
  struct Case {
    const char* what;
    const char* text;
    // A piece the error must contain: the line where the fault shows, or "UTF-8" where the bytes
    // themselves are wrong. The entry cut short asks just for some line.
    const char* lineNo;
  };
  const Case cases[] = {
      {"unterminated text", "msgctxt \"a\"\nmsgid \"A\nmsgstr \"x\"\n", "line 2"},
      {"unknown keyword", "msgctxt \"a\"\nmsgid \"A\"\nmsgtsr \"x\"\n", "line 3"},
      {"msgstr without msgid", "msgstr \"x\"\n", "line 1"},
      {"entry cut short", "msgctxt \"a\"\nmsgid \"A\"\nmsgstr \"x\"\nmsgctxt \"b\"\nmsgid \"B\"\n", "line"},
      {"two msgstr", "msgid \"A\"\nmsgstr \"x\"\nmsgstr \"y\"\n", "line 3"},
      {"unknown escape", "msgid \"A\"\nmsgstr \"\\q\"\n", "line 2"},
      {"lone backslash", "msgid \"A\"\nmsgstr \"x\\\"\n", "line 2"},
      {"stray quote inside", "msgid \"A\"\nmsgstr \"x\"y\"\n", "line 2"},
      {"text with no keyword", "\"loose\"\n", "line 1"},
      {"broken UTF-8", "msgid \"A\"\nmsgstr \"\xC3\x28\"\n", "UTF-8"},
      {"overlong UTF-8", "msgid \"A\"\nmsgstr \"\xC0\xAF\"\n", "UTF-8"},
      {"UTF-8 cut at the end", "msgid \"A\"\nmsgstr \"\xE2\x82\"\n", "UTF-8"},
      {"NUL escape", "msgid \"A\"\nmsgstr \"\\0\"\n", "line 2"},
      {"binary junk", "\x7F\x45\x4C\x46\x02\x01\x01", "line 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lang::Catalog cat;
    std::string error;
    EXPECT_FALSE(lang::ParsePo(c.text, cat, error));
    EXPECT_NE(error.find(c.lineNo), std::string::npos) << error;
    // Some cases hold a whole entry before the fault, such as "a" ahead of the cut-short "b". That
    // entry must go too, so a damaged file never gives a screen half in one language and half in
    // English.
    EXPECT_TRUE(cat.texts.empty());
    EXPECT_TRUE(cat.damaged);
  }
}

TEST_F(LanguagesTest, PackagedLanguagesGiveEveryRoleInEachLanguage) {
  ASSERT_EQ(lang::Count(), 3);
  EXPECT_EQ(lang::Code(1), "en");
  EXPECT_EQ(lang::Code(2), "es");
  EXPECT_EQ(lang::Code(3), "fi");
  // Languages are numbered from 1, as 0 means not chosen; a number past the last has an empty code
  // instead of raising an error.
  EXPECT_EQ(lang::Code(4), "");
  EXPECT_EQ(lang::TextIn("settings.heading", 1), "Settings");
  EXPECT_EQ(lang::TextIn("settings.heading", 2), "Configuración");
  EXPECT_EQ(lang::TextIn("settings.heading", 3), "Asetukset");
  for (int bad : {0, -1, 4, 99}) EXPECT_EQ(lang::TextIn("settings.heading", bad), "Settings") << bad;
  // An unknown role comes back as itself, so a forgotten text is visible on the screen and names
  // what is lacking.
  EXPECT_EQ(lang::TextIn("no.such.role", 3), "no.such.role");
  EXPECT_FALSE(sb::LogRing::ContainsSubstring("Language file")) << "the packaged files read cleanly";

  // Every role English has is translated in the other two, so no Spanish or Finnish screen shows English by
  // mistake.
  lang::Catalog en, es, fi;
  std::string error;
  const std::string dir = sb::Path::Combine(sb::Application::dataPath(), "lang");
  // The files are parsed directly here, since TextIn would fill a gap with English and hide the
  // very thing this looks for.
  ASSERT_TRUE(lang::ParsePo(sb::File::ReadAllText(dir + "/en.po"), en, error)) << error;
  ASSERT_TRUE(lang::ParsePo(sb::File::ReadAllText(dir + "/es.po"), es, error)) << error;
  ASSERT_TRUE(lang::ParsePo(sb::File::ReadAllText(dir + "/fi.po"), fi, error)) << error;
  for (const auto& [role, text] : en.texts) {
    EXPECT_TRUE(es.texts.count(role)) << "Spanish lacks " << role;
    EXPECT_TRUE(fi.texts.count(role)) << "Finnish lacks " << role;
    // The msgid and msgstr of en.po must agree because the other files' msgids stand in when en.po
    // cannot be read; a difference would change the wording then.
    EXPECT_EQ(en.english.at(role), text) << "English shows its own source text for " << role;
  }
  // Every English role was found in both files above, so equal sizes also rule out surplus roles
  // that English lacks.
  EXPECT_EQ(en.texts.size(), es.texts.size());
  EXPECT_EQ(en.texts.size(), fi.texts.size());
}

TEST_F(LanguagesTest, TheCurrentLanguageFollowsTheSettingAndStaysInItsWorld) {
  EXPECT_EQ(lang::Language(), 0);
  EXPECT_EQ(lang::Text("loading"), "Loading...");
  lang::SetLanguage(3);
  EXPECT_EQ(lang::Language(), 3);
  EXPECT_EQ(lang::Text("loading"), "Ladataan...");
  lang::SetLanguage(7);
  EXPECT_EQ(lang::Language(), 0) << "out of range reads as not chosen";
  lang::SetLanguage(-1);
  EXPECT_EQ(lang::Text("loading"), "Loading...");
}

// The inner block ends the first world before the second begins. The Spanish chosen in the first
// must go with it, or one game's language would leak into the next.
TEST(Languages, ANewGameWorldStartsInEnglish) {
  { sb::Harness first;
    lang::SetLanguage(2);
    EXPECT_EQ(lang::Language(), 2);
  }
  sb::Harness second;
  EXPECT_EQ(lang::Language(), 0);
  EXPECT_EQ(lang::Text("loading"), "Loading...");
}

TEST_F(LanguagesTest, ADamagedOrMissingFileReadsInEnglishWithOneLogLine) {
  const std::string dir = Dir("lang");
  sb::File::WriteAllText(dir + "/en.po", "msgctxt \"hi\"\nmsgid \"Hello\"\nmsgstr \"Hello\"\n");
  sb::File::WriteAllText(dir + "/es.po", "msgctxt \"hi\"\nmsgid \"Hello\"\nmsgstr \"Hola\n");  // cut off
  // fi.po missing; a fourth language is a file of its own
  sb::File::WriteAllText(dir + "/sv.po", "msgctxt \"hi\"\nmsgid \"Hello\"\nmsgstr \"Hej\"\n");
  // Cleared so that the counts below take in just the lines of the load that follows.
  sb::LogRing::Clear();
  lang::LoadFolder(dir);
  // English, Spanish and Finnish keep numbers 1 to 3 even when damaged or missing, and a further
  // file comes after them. A stored language number thus keeps its meaning whatever the folder
  // holds.
  EXPECT_EQ(lang::Count(), 4);
  EXPECT_EQ(lang::Code(4), "sv");
  EXPECT_EQ(lang::TextIn("hi", 2), "Hello");
  EXPECT_EQ(lang::TextIn("hi", 3), "Hello");
  EXPECT_EQ(lang::TextIn("hi", 4), "Hej");
  // Counted after the Spanish lookup above, so this also shows that falling back to English does
  // not log the damage again.
  EXPECT_EQ(sb::LogRing::Count("Language file 'es.po' is damaged (line 3: a text must stand in double quotes); "
                               "its texts are shown in English."),
            1);
  EXPECT_TRUE(sb::LogRing::Contains("Language file 'fi.po' is missing; its texts are shown in English."));

  // English itself damaged: the English source texts of the other files still show.
  sb::File::WriteAllText(dir + "/en.po", "garbage\n");
  sb::File::WriteAllText(dir + "/es.po", "msgctxt \"hi\"\nmsgid \"Hello\"\nmsgstr \"Hola\"\n");
  lang::LoadFolder(dir);
  // With en.po unreadable, "Hello" can come only from the msgid of es.po or sv.po.
  EXPECT_EQ(lang::TextIn("hi", 1), "Hello");
  EXPECT_EQ(lang::TextIn("hi", 2), "Hola");

  // No folder at all: every text still reads, as its role.
  lang::LoadFolder(Dir("empty"));
  EXPECT_EQ(lang::Count(), 3);
  // Loading replaces the earlier catalogues, so neither Hola nor its msgid is left and the role is
  // the last thing to show.
  EXPECT_EQ(lang::TextIn("hi", 1), "hi");
}

}  // namespace
