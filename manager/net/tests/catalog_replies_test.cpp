/*
 * Checks the parsers of the catalog's XML replies: the main file, the list of screensavers, a
 * single entry, the news and the poll. Most tests run a table of replies through one parser, each
 * row differing from a good reply in one respect, so a failure points at the rule involved. The
 * entry tests share kEntry and edit it with Replace, and they tell three results apart: Taken,
 * Damaged and Refused. The news and poll tests also print the returned element again to see what
 * was kept.
 */
#include "catalog_replies.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace {

// A complete entry that parses as Taken when the expected ident is "aqua". The tables below
// replace pieces of this exact text, so a change to its wording or spacing has to be carried into
// their "from" strings.
const char kEntry[] =
    "<Screensaver ident=\"aqua\" version=\"1.1\" title=\"Aquarium\" filename=\"aqua.scr\" "
    "install_href=\"http://h/aqua.exe\" install_size=\"100\" screenshot_filename=\"aqua.jpg\" "
    "screenshot_href=\"http://h/aqua.jpg\" description=\"Fish\" register_path=\"HKLM\\Software\\Q\\Aqua\"/>";

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  // Without this check, a row whose text no longer occurs in kEntry would test the unchanged
  // entry: the rows that expect Taken would pass while testing nothing. The search stops at the
  // first match, so "from" must be specific enough to hit the intended attribute.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

}  // namespace

// Each stamp has its own value, so a mix-up between the three children would show. The unknown
// child Other must not make the reply fail.
TEST(ParseMainReply, ReadsVersionAndStamps) {
  MainReply main;
  std::string why;
  ASSERT_TRUE(
      ParseMainReply("<?xml version=\"1.0\"?><Main version=\"0.103\" LMD=\"2007-01-01 00:00:00\">"
                     "<Screensavers LMD=\"a\"/><News LMD=\"b\"/><Poll LMD=\"c\"/><Other/></Main>",
                     main, why))
      << why;
  EXPECT_EQ(main.version, "0.103");
  EXPECT_EQ(main.lmd, "2007-01-01 00:00:00");
  EXPECT_EQ(main.screensaversLmd, "a");
  EXPECT_EQ(main.newsLmd, "b");
  EXPECT_EQ(main.pollLmd, "c");
}

TEST(ParseMainReply, RefusesIncompleteOrBrokenReplies) {
  // One fault per row, in order: an empty reply, a Main that is not closed, another root, no
  // version, no LMD on Main, no Screensavers, Screensavers without its LMD, no Poll, and a web
  // page sent in place of the catalog.
  const char* cases[] = {
      "",
      "<Main version=\"1\" LMD=\"x\"><Screensavers LMD=\"a\"/><News LMD=\"b\"/><Poll LMD=\"c\"/>",
      "<Other version=\"1\" LMD=\"x\"><Screensavers LMD=\"a\"/><News LMD=\"b\"/><Poll LMD=\"c\"/></Other>",
      "<Main LMD=\"x\"><Screensavers LMD=\"a\"/><News LMD=\"b\"/><Poll LMD=\"c\"/></Main>",
      "<Main version=\"1\"><Screensavers LMD=\"a\"/><News LMD=\"b\"/><Poll LMD=\"c\"/></Main>",
      "<Main version=\"1\" LMD=\"x\"><News LMD=\"b\"/><Poll LMD=\"c\"/></Main>",
      "<Main version=\"1\" LMD=\"x\"><Screensavers/><News LMD=\"b\"/><Poll LMD=\"c\"/></Main>",
      "<Main version=\"1\" LMD=\"x\"><Screensavers LMD=\"a\"/><News LMD=\"b\"/></Main>",
      "<html><body>Not found</body></html>",
  };
  for (const char* text : cases) {
    MainReply main;
    // A fresh string for each row, so a text found in it afterwards comes from this reply and not
    // from the one before.
    std::string why;
    EXPECT_FALSE(ParseMainReply(text, main, why)) << text;
    EXPECT_FALSE(why.empty());
  }
}

// The list puts "b" before "a", so a parser that sorted its entries would fail. The unknown
// element X is skipped and the unknown attribute extra is tolerated.
TEST(ParseScreensaversReply, ReadsEntriesInOrderAndRefusesMissingAttributes) {
  std::vector<CatalogListEntry> entries;
  std::string why;
  ASSERT_TRUE(
      ParseScreensaversReply("<Screensavers><Screensaver ident=\"b\" LMD=\"2\" title=\"B\"/><X/>"
                             "<Screensaver ident=\"a\" LMD=\"1\" title=\"A\" extra=\"e\"/></Screensavers>",
                             entries, why));
  // Stops the test here if the count is wrong, since the lines below index the vector.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].ident, "b");
  EXPECT_EQ(entries[1].title, "A");
  // An entry without ident, without LMD, without title and with an empty ident, then an entry
  // standing as the root where the list belongs. Each must fail the whole reply rather than drop
  // the single entry.
  const char* bad[] = {
      "<Screensavers><Screensaver LMD=\"2\" title=\"B\"/></Screensavers>",
      "<Screensavers><Screensaver ident=\"b\" title=\"B\"/></Screensavers>",
      "<Screensavers><Screensaver ident=\"b\" LMD=\"2\"/></Screensavers>",
      "<Screensavers><Screensaver ident=\"\" LMD=\"2\" title=\"B\"/></Screensavers>",
      "<Screensaver ident=\"b\" LMD=\"2\" title=\"B\"/>",
  };
  for (const char* text : bad) EXPECT_FALSE(ParseScreensaversReply(text, entries, why)) << text;
}

TEST(ParseEntryReply, TakesAScreensaverInAnyLetterCaseAndAnyInstallerUpToTheLimit) {
  // Several rows sit right on a limit: 268435456 is 256 x 1048576, the largest size an entry may
  // announce, and the long version has 32 characters. One more of either is refused further down.
  // The last row removes register_path altogether, which is allowed, while an empty one is
  // refused.
  const struct {
    const char* from;
    const char* to;
  } cases[] = {
      {"filename=\"aqua.scr\"", "filename=\"AQUA.SCR\""},
      {"filename=\"aqua.scr\"", "filename=\"Aqua Falls.Scr\""},
      {"install_size=\"100\"", "install_size=\"268435456\""},
      {"install_size=\"100\"", "install_size=\"0\""},
      // Pictures the loader reads, versions as installers write them, keys of screensavers.
      {"screenshot_filename=\"aqua.jpg\"", "screenshot_filename=\"Aqua.JPEG\""},
      {"screenshot_filename=\"aqua.jpg\"", "screenshot_filename=\"aqua.gif\""},
      {"screenshot_filename=\"aqua.jpg\"", "screenshot_filename=\"aqua.Bmp\""},
      {"version=\"1.1\"", "version=\"2.0.1-beta-3\""},
      {"version=\"1.1\"", "version=\"12345678901234567890123456789012\""},
      {"version=\"1.1\"", "version=\"1.0 beta\""},
      {"version=\"1.1\"", "version=\"1, 0, 0, 1\""},
      {"HKLM\\Software\\Q\\Aqua", "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Screensavers\\Aqua"},
      {"HKLM\\Software\\Q\\Aqua",
       "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\ScreenSavers\\Aqua\\Fish"},
      {"HKLM\\Software\\Q\\Aqua", "HKCU\\SOFTWARE\\Aqua Maker\\Aqua"},
      {"HKLM\\Software\\Q\\Aqua", "HKEY_LOCAL_MACHINE\\Software\\Wow6432Node\\Q\\Aqua"},
      {"HKLM\\Software\\Q\\Aqua", "HKLM\\Software\\Microsoft Games\\Aqua"},
      {" register_path=\"HKLM\\Software\\Q\\Aqua\"", ""},
  };
  for (const auto& c : cases) {
    AttributeList attributes;
    std::string why;
    // The parser is told to expect "aqua", so these rows leave the ident alone. The reason is
    // printed with a failure because it names the rule that turned down a good entry.
    EXPECT_EQ(ParseEntryReply(Replace(kEntry, c.from, c.to), "aqua", attributes, why), EntryReply::Taken)
        << c.to << ": " << why;
  }
}

// Attributes must come back as a list in document order, including description, which no other
// test here touches. Checking the first and the tenth along with the count catches a lost or
// reordered end.
TEST(ParseEntryReply, KeepsEveryAttributeInOrder) {
  AttributeList attributes;
  std::string why;
  ASSERT_EQ(ParseEntryReply(kEntry, "aqua", attributes, why), EntryReply::Taken) << why;
  ASSERT_EQ(attributes.size(), 10u);
  EXPECT_EQ(attributes[0], (std::pair<std::string, std::string>("ident", "aqua")));
  EXPECT_EQ(attributes[9].first, "register_path");
}

// A reply the update cannot read is damaged; one it can read but that breaks a rule of the
// catalog is refused, which costs its entry alone.
TEST(ParseEntryReply, TellsADamagedReplyFromOneThatIsRefused) {
  // Rows that remove an attribute take its leading blank with them, so the rest stays well-formed
  // and the missing attribute is the single fault. The last two rename the root and leave the
  // element unclosed. A missing install_href or install_size is not in this table: that counts as
  // Refused.
  const struct {
    const char* from;
    const char* to;
  } damaged[] = {
      {" version=\"1.1\"", ""},
      {" title=\"Aquarium\"", ""},
      {" filename=\"aqua.scr\"", ""},
      {" screenshot_filename=\"aqua.jpg\"", ""},
      {" screenshot_href=\"http://h/aqua.jpg\"", ""},
      {"<Screensaver", "<Entry"},
      {"/>", ">"},
  };
  for (const auto& c : damaged) {
    AttributeList attributes;
    std::string why;
    EXPECT_EQ(ParseEntryReply(Replace(kEntry, c.from, c.to), "aqua", attributes, why), EntryReply::Damaged)
        << c.from << " -> " << c.to;
    EXPECT_FALSE(why.empty());
  }
}

// Every row is well-formed XML with the right root, so what fails is a rule about a value or about
// the two install attributes. The result must be Refused and not Damaged, the distinction drawn by
// the test above.
TEST(ParseEntryReply, RefusesWhatWouldDamageTheDocumentOrLeaveItsFolder) {
  // Many rows are the near neighbour of one that is taken: 268435457 is one byte over the size
  // limit, the long version has 33 characters, and the Screensavers key itself is refused where a
  // key below it is allowed. References such as &#185; put characters outside ASCII into a name
  // without depending on this source file's encoding. The last row is a valid entry for another
  // ident than the one asked for.
  const struct {
    const char* from;
    const char* to;
  } cases[] = {
      {" install_href=\"http://h/aqua.exe\"", ""},
      {" install_size=\"100\"", ""},
      {"filename=\"aqua.scr\"", "filename=\"..\\evil.scr\""},
      {"filename=\"aqua.scr\"", "filename=\"C:evil.scr\""},
      {"filename=\"aqua.scr\"", "filename=\"sub/evil.scr\""},
      {"screenshot_filename=\"aqua.jpg\"", "screenshot_filename=\"..\\..\\win.ini\""},
      {"screenshot_filename=\"aqua.jpg\"", "screenshot_filename=\"\""},
      {"screenshot_filename=\"aqua.jpg\"", "screenshot_filename=\"CON\""},
      // A program that is no screensaver, and names Windows takes for another file or a device.
      {"filename=\"aqua.scr\"", "filename=\"notepad.exe\""},
      {"filename=\"aqua.scr\"", "filename=\"aqua.scr.exe\""},
      {"filename=\"aqua.scr\"", "filename=\"aqua.scr.\""},
      {"filename=\"aqua.scr\"", "filename=\"COM&#185;.scr\""},
      {"filename=\"aqua.scr\"", "filename=\"CONOUT$.scr\""},
      {"screenshot_filename=\"aqua.jpg\"", "screenshot_filename=\"LPT&#179;.jpg\""},
      {"screenshot_filename=\"aqua.jpg\"", "screenshot_filename=\"a?.jpg\""},
      {"filename=\"aqua.scr\"", "filename=\"COM0.scr\""},
      {"screenshot_filename=\"aqua.jpg\"", "screenshot_filename=\"lpt0.jpg\""},
      // The manager itself, which would start itself without end.
      {"filename=\"aqua.scr\"", "filename=\"QUILLM~1.SCR\""},
      {"filename=\"aqua.scr\"", "filename=\"quillm~1.scr\""},
      // Files that are no picture, which Explorer acts on in the folder or the loader runs as
      // a metafile, and names too long for the paths made of them.
      {"screenshot_filename=\"aqua.jpg\"", "screenshot_filename=\"aqua.url\""},
      {"screenshot_filename=\"aqua.jpg\"", "screenshot_filename=\"aqua.scf\""},
      {"screenshot_filename=\"aqua.jpg\"", "screenshot_filename=\"desktop.ini\""},
      {"screenshot_filename=\"aqua.jpg\"", "screenshot_filename=\"aqua.wmf\""},
      {"screenshot_filename=\"aqua.jpg\"", "screenshot_filename=\"aqua.jpg.lnk\""},
      {"screenshot_filename=\"aqua.jpg\"",
       "screenshot_filename=\"a-very-long-name-of-a-screenshot-that-no-folder-of-the-manager-can-hold.jpg\""},
      {"filename=\"aqua.scr\"",
       "filename=\"a-very-long-name-of-a-screensaver-that-no-folder-of-the-manager-can-hold.scr\""},
      // A version is printable text, and register_path names no key of Windows or the system, nor
      // one that Windows may read as such.
      {"version=\"1.1\"", "version=\"\""},
      {"version=\"1.1\"", "version=\"1.1&#10;\""},
      {"version=\"1.1\"", "version=\"123456789012345678901234567890123\""},
      {"HKLM\\Software\\Q\\Aqua", "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"},
      {"HKLM\\Software\\Q\\Aqua", "HKLM\\SOFTWARE\\microsoft\\Windows\\CurrentVersion\\RunOnce"},
      {"HKLM\\Software\\Q\\Aqua", "HKLM\\Software\\Classes\\exefile\\shell\\open\\command"},
      {"HKLM\\Software\\Q\\Aqua", "HKCU\\Software\\Policies\\Microsoft\\Windows\\System"},
      {"HKLM\\Software\\Q\\Aqua", "HKLM\\Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run"},
      {"HKLM\\Software\\Q\\Aqua", "HKLM\\Software\\WOW6432NODE\\Classes\\CLSID"},
      {"HKLM\\Software\\Q\\Aqua", "HKLM\\Software\\Wow6432Node"},
      {"HKLM\\Software\\Q\\Aqua", "HKLM\\System\\CurrentControlSet\\Services\\Aqua"},
      {"HKLM\\Software\\Q\\Aqua", "HKEY_CLASSES_ROOT\\Software\\Aqua"},
      {"HKLM\\Software\\Q\\Aqua", "HKLM\\Software"},
      {"HKLM\\Software\\Q\\Aqua", "HKLM\\Software\\\\Microsoft\\Aqua"},
      {"HKLM\\Software\\Q\\Aqua", ""},
      {"HKLM\\Software\\Q\\Aqua", "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Screensavers"},
      {"HKLM\\Software\\Q\\Aqua", "HKCU\\Software\\M&#253;crosoft\\Windows\\CurrentVersion\\Run"},
      {"HKLM\\Software\\Q\\Aqua", "HKCU\\Software\\Cla&#197;&#191;ses\\exefile\\shell\\open\\command"},
      // Sizes no installer can match, or that would let a download fill the disk.
      {"install_size=\"100\"", "install_size=\"inf\""},
      {"install_size=\"100\"", "install_size=\"1e18\""},
      {"install_size=\"100\"", "install_size=\"0x7fffffff\""},
      {"install_size=\"100\"", "install_size=\"1000.5\""},
      {"install_size=\"100\"", "install_size=\"268435457\""},
      {"install_size=\"100\"", "install_size=\"\""},
      {"install_href=\"http://h/aqua.exe\"", "install_href=\"https://h/aqua.exe\""},
      {"screenshot_href=\"http://h/aqua.jpg\"", "screenshot_href=\"file:///c:/x\""},
      {"ident=\"aqua\"", "ident=\"other\""},
  };
  for (const auto& c : cases) {
    AttributeList attributes;
    std::string why;
    EXPECT_EQ(ParseEntryReply(Replace(kEntry, c.from, c.to), "aqua", attributes, why), EntryReply::Refused)
        << c.from << " -> " << c.to;
    EXPECT_FALSE(why.empty());
    // A refused entry must hand back no attributes, so a caller that overlooked the result would
    // find nothing to store.
    EXPECT_TRUE(attributes.empty());
  }
}

// A Piece without href fails its reply, while a News with no pieces at all is valid. Each parser
// also insists on its own root, so a Poll given to the news parser is refused.
TEST(ParseNewsAndPollReplies, CheckTheirChildren) {
  std::string why;
  EXPECT_TRUE(
      ParseNewsReply("<News><Piece date=\"2007-01-01\" text=\"t\" href=\"h\" type=\"new_ss\"/></News>", why));
  EXPECT_TRUE(ParseNewsReply("<News/>", why));
  EXPECT_FALSE(ParseNewsReply("<News><Piece date=\"2007-01-01\" text=\"t\" type=\"x\"/></News>", why));
  EXPECT_FALSE(ParseNewsReply("<Poll/>", why));
  const auto poll =
      ParsePollReply("<Poll id=\"7\" question=\"Q?\"><Case id=\"1\" label=\"Yes\"/></Poll>", why);
  ASSERT_TRUE(poll);
  // A poll that came without idanswer gets an empty one, so its reader finds the attribute either
  // way. The null check comes first to tell a missing attribute from an empty one.
  ASSERT_NE(poll->Attribute("idanswer"), nullptr);
  EXPECT_STREQ(poll->Attribute("idanswer"), "");
  // An idanswer that the reply does bring must survive, not be overwritten by the empty default.
  // The element is a temporary, but it lives until the comparison is done.
  EXPECT_STREQ(ParsePollReply("<Poll id=\"7\" question=\"Q\" idanswer=\"1\"/>", why)->Attribute("idanswer"),
               "1");
  // The three refusals lack the id, the question, and the label of a Case.
  EXPECT_FALSE(ParsePollReply("<Poll question=\"Q\"/>", why));
  EXPECT_FALSE(ParsePollReply("<Poll id=\"7\"/>", why));
  EXPECT_FALSE(ParsePollReply("<Poll id=\"7\" question=\"Q\"><Case id=\"1\"/></Poll>", why));
}

TEST(ParseNewsAndPollReplies, KeepOnlyTheirItemsWithTheirAttributes) {
  // Builds 60 nested elements, each with an attribute and text, opened by the first loop and
  // closed by the second. The result is placed among the children of News and Poll and inside a
  // Case, where all of it must vanish without failing the reply.
  std::string deep;
  for (int level = 0; level < 60; ++level) deep += "<deep n=\"" + std::to_string(level) + "\">text";
  for (int level = 0; level < 60; ++level) deep += "</deep>";
  // The parse member is a function pointer, so both parsers run through one table and one loop.
  const struct {
    std::unique_ptr<TiXmlElement> (*parse)(const std::string&, std::string&);
    std::string reply;
    std::string kept;
  } cases[] = {
      {&ParseNewsReply,
       "<News LMD=\"s\"><Piece date=\"d\" text=\"t\" href=\"h\" type=\"x\" "
       "more=\"m\">words<b>bold</b></Piece>"
       "<!-- note --><Group><Piece date=\"inner\" text=\"t\" href=\"h\" type=\"x\"/></Group>tail" +
           deep + "<Piece date=\"e\" text=\"u\" href=\"i\" type=\"new_ss\"/></News>",
       "<News LMD=\"s\"><Piece date=\"d\" text=\"t\" href=\"h\" type=\"x\" more=\"m\" />"
       "<Piece date=\"e\" text=\"u\" href=\"i\" type=\"new_ss\" /></News>"},
      {&ParseNewsReply, "<News>" + deep + "</News>", "<News />"},
      {&ParsePollReply,
       "<Poll id=\"7\" question=\"Q?\" idanswer=\"1\"><Case id=\"1\" label=\"Yes\">" + deep +
           "</Case><Other/>text<Case id=\"2\" label=\"No\"/>" + deep + "</Poll>",
       "<Poll id=\"7\" question=\"Q?\" idanswer=\"1\"><Case id=\"1\" label=\"Yes\" />"
       "<Case id=\"2\" label=\"No\" /></Poll>"},
  };
  for (const auto& c : cases) {
    std::string why;
    const auto kept = c.parse(c.reply, why);
    ASSERT_TRUE(kept) << why;
    TiXmlPrinter printer;
    // Stream printing leaves out line breaks and indentation, so the result compares as one line.
    // TinyXML writes a blank before "/>", which is why the expected strings have one and the
    // replies do not.
    printer.SetStreamPrinting();
    kept->Accept(&printer);
    EXPECT_EQ(printer.Str(), c.kept);
  }
}
