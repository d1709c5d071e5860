/*
 * Checks how a configuration is loaded, validated, merged with the files in NewScreensavers and
 * saved, all against the in-memory services. A typical test builds a document text from Entry and
 * Document, loads it, acts on config, and then looks at the elements or at the stored bytes. Merge
 * files are taken in by the load and validation but removed by a save that succeeds, so the tests
 * look for them on both sides of BuildLists or Save. A fault set on files makes a save fail or die
 * at a chosen step.
 */
#include <tinyxml.h>

#include "fixture.h"

namespace {

// The entry "a" is there so that the cases that drop an attribute of Screensaver have one to drop
// it from.
std::string ValidDocument() {
  DocumentFields fields;
  fields.screensavers = Entry("a");
  return Document(fields);
}

struct MissingCase {
  std::string element;    // whose child or attribute is dropped
  std::string attribute;  // empty: the element itself is dropped
  std::string error;
};

// GoogleTest prints a parameter through this operator, so a failing case is named by the message
// it expected.
std::ostream& operator<<(std::ostream& out, const MissingCase& c) {
  return out << c.error;
}

class MissingPartTest : public ManagerTest, public testing::WithParamInterface<MissingCase> {};

TEST_P(MissingPartTest, FailsWithItsText) {
  const MissingCase& c = GetParam();
  // With the screenshot in place, the dropped part is the one thing that differs from a sound
  // document.
  Screenshot("a.jpg");
  const std::string document = c.attribute.empty() ? DropElement(ValidDocument(), c.element)
                                                   : DropAttribute(ValidDocument(), c.element, c.attribute);
  EXPECT_FALSE(LoadAndValidate(document));
  EXPECT_EQ(config.LastError(), c.error);
}

// Attribute("Poll", "id") expects "attribute `id' is not appeared in `Poll'". The test compares
// the whole text, so the wording and the uneven quotes must match the validator's exactly.
MissingCase Attribute(const std::string& element, const std::string& attribute) {
  return {element, attribute, "attribute `" + attribute + "' is not appeared in `" + element + "'"};
}
// The parent goes into the message alone; the empty attribute is what makes the test drop the
// whole element.
MissingCase Element(const std::string& element, const std::string& parent) {
  return {element, "", "element `" + element + "' is not appeared in `" + parent + "'"};
}

// The root's case is written out because its message names the file where the others name a parent
// element.
INSTANTIATE_TEST_SUITE_P(
    Elements, MissingPartTest,
    testing::Values(
        MissingCase{"Configuration", "",
                    "element `Configuration' is not appeared in `C:\\Quill\\XML\\configuration.xml'"},
        Element("Screensavers", "Configuration"), Element("News", "Configuration"),
        Element("Settings", "Configuration"), Element("Poll", "Configuration"),
        Element("Current", "Settings"), Element("Cycling", "Settings"), Element("ByRuns", "Cycling"),
        Element("ByTime", "Cycling")));

// Each element named here must occur in the text of ValidDocument, or there would be nothing to
// drop.
INSTANTIATE_TEST_SUITE_P(
    Attributes, MissingPartTest,
    testing::Values(Attribute("Configuration", "LMD"), Attribute("Configuration", "version"),
                    Attribute("Screensavers", "LMD"), Attribute("Screensaver", "LMD"),
                    Attribute("Screensaver", "version"), Attribute("Screensaver", "order"),
                    Attribute("Screensaver", "active"), Attribute("Screensaver", "ident"),
                    Attribute("Screensaver", "title"), Attribute("Screensaver", "filename"),
                    Attribute("Screensaver", "install_href"), Attribute("Screensaver", "install_size"),
                    Attribute("Screensaver", "screenshot_filename"),
                    Attribute("Screensaver", "screenshot_href"), Attribute("News", "LMD"),
                    Attribute("Piece", "date"), Attribute("Piece", "text"), Attribute("Piece", "href"),
                    Attribute("Piece", "type"), Attribute("Current", "ident"),
                    Attribute("Cycling", "enabled"), Attribute("Cycling", "type"), Attribute("ByRuns", "n"),
                    Attribute("ByRuns", "already"), Attribute("ByTime", "interval"),
                    Attribute("ByTime", "first"), Attribute("ByTime", "firsttime"), Attribute("Poll", "id"),
                    Attribute("Poll", "question"), Attribute("Poll", "LMD"), Attribute("Poll", "idanswer"),
                    Attribute("Case", "id"), Attribute("Case", "label")));

// The counterpart of the cases above: the same text with nothing dropped must pass, or their
// failures would prove nothing.
TEST_F(ManagerTest, ValidDocumentPassesAndSetsPointers) {
  Screenshot("a.jpg");
  LoadValid(ValidDocument());
  ASSERT_NE(config.m_configurationElement, nullptr);
  EXPECT_STREQ(config.m_screensaversElement->Value(), "Screensavers");
  EXPECT_STREQ(config.m_newsElement->Value(), "News");
  EXPECT_STREQ(config.m_settingsElement->Value(), "Settings");
  EXPECT_STREQ(config.m_pollElement->Value(), "Poll");
  // The stamp is kept because the screenshot exists; without the picture it would be reset.
  EXPECT_EQ(Attr("a", "LMD"), "2006-01-01 00:00:00");
}

TEST_F(ManagerTest, UnreadableOrMalformedFileFailsAtTheFirstCheck) {
  // An empty file, a tag that is cut off, text that is no markup and a wrong end tag all end in
  // the same message, that of the missing root.
  for (const char* text : {"", "<Configuration LMD='x'", "<<<>>>", "<Configuration></Other>"}) {
    PutDocument(text);
    EXPECT_FALSE(config.Load(kInstall)) << text;
    EXPECT_FALSE(config.Validate()) << text;
    EXPECT_EQ(config.LastError(),
              "element `Configuration' is not appeared in `C:\\Quill\\XML\\configuration.xml'");
  }
  // A missing file has a message of its own. It is read before Validate, which puts its own error
  // in its place.
  files.files.clear();
  EXPECT_FALSE(config.Load(kInstall));
  EXPECT_EQ(config.LastError(), "Failed to open file");
  EXPECT_FALSE(config.Validate());
}

TEST_F(ManagerTest, MissingScreenshotResetsStamps) {
  DocumentFields fields;
  fields.screensavers = Entry("a") + Entry("b");
  // Only "b" has its picture. One entry without a picture is enough to reset the stamp of the
  // whole list, while the stamp of "b" stays.
  Screenshot("b.jpg");
  LoadValid(Document(fields));
  EXPECT_EQ(Attr("a", "LMD"), kResetStamp);
  EXPECT_EQ(Attr("b", "LMD"), "2006-01-01 00:00:00");
  EXPECT_EQ(CConfiguration::AttributeText(config.m_screensaversElement, "LMD"), kResetStamp);
}

TEST_F(ManagerTest, FindScreensaverMatchesIdentExactly) {
  DocumentFields fields;
  // "a" stands first, so a search that ignored case would stop there and give the wrong title for
  // "A".
  fields.screensavers = Entry("a") + Entry("A");
  LoadValid(Document(fields));
  EXPECT_EQ(Attr("A", "title"), "Title A");
  EXPECT_EQ(config.FindScreensaver("b"), nullptr);
  EXPECT_EQ(config.FindScreensaver(""), nullptr);
}

const std::string kNewFolder = kInstall + "NewScreensavers\\";

TEST_F(ManagerTest, MergeAddsNewEntryFirstAndDeletesFileAfterSave) {
  DocumentFields fields;
  fields.screensavers = Entry("a");
  // The file asks for order 5 and active "false". The merge overrides both: the entry comes out
  // active and with order -1, ahead of "a".
  files.files[kNewFolder + "n.xml"] = Entry("n", "5", "false", "description=\"new one\"");
  Install("n.scr");
  Install("a.scr");
  LoadValid(Document(fields));
  ASSERT_NE(config.FindScreensaver("n"), nullptr);
  EXPECT_EQ(Attr("n", "active"), "true");
  EXPECT_EQ(Attr("n", "order"), "-1");
  EXPECT_EQ(Attr("n", "description"), "new one");
  // A new entry does not become the current one, unlike the merge into an existing entry.
  EXPECT_EQ(Current(), "a");
  EXPECT_EQ(config.m_screensaversElement->FirstChildElement("Screensaver"), config.FindScreensaver("n"));
  // The file stays until the merged entry is on disk.
  EXPECT_TRUE(files.Exists(kNewFolder + "n.xml"));
  // The lists are built and saved here: the save removes the merge file, and the renumbering turns
  // -1 into 1.
  BuildLists();
  EXPECT_FALSE(files.Exists(kNewFolder + "n.xml"));
  EXPECT_EQ(Idents(installed), (std::vector<std::string>{"n", "a"}));
  EXPECT_EQ(Attr("n", "order"), "1");
  EXPECT_NE(SavedDocument().find("ident=\"n\""), std::string::npos);
}

TEST_F(ManagerTest, MergeIntoEmptyListMakesTheOnlyEntry) {
  // The XML declaration before the element must not keep the merge from finding it.
  files.files[kNewFolder + "n.xml"] = "<?xml version=\"1.0\"?>\n" + Entry("n");
  LoadValid(Document({}));
  BuildLists();
  EXPECT_EQ(Attr("n", "active"), "true");
  EXPECT_TRUE(files.files.count(kNewFolder + "n.xml") == 0);
}

TEST_F(ManagerTest, MergeOfExistingIdentTakesAttributesAndBecomesCurrent) {
  DocumentFields fields;
  fields.screensavers = Entry("a") + Entry("b", "2");
  Install("a.scr");
  Install("b.scr");
  // An update for a known ident may be partial: just the attributes it brings are replaced, so the
  // title of "b" survives.
  files.files[kNewFolder + "b.xml"] =
      "<Screensaver ident=\"b\" version=\"2.0\" register_path=\"HKCU\\Software\\B\"/>";
  LoadValid(Document(fields));
  EXPECT_EQ(Current(), "b");
  EXPECT_EQ(Attr("b", "version"), "2.0");
  EXPECT_EQ(Attr("b", "register_path"), "HKCU\\Software\\B");
  EXPECT_EQ(Attr("b", "title"), "Title b");
  BuildLists();
  // "b" had order 2 and now comes before "a": the merge moves an updated entry to the front as it
  // does a new one.
  EXPECT_EQ(Idents(installed), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(Attr("b", "order"), "1");
  EXPECT_EQ(Attr("a", "order"), "2");
}

// Broken XML, an entry without ident and a foreign root element are each put on the pending list
// although they bring nothing, so that the save removes them and later starts do not meet them
// again.
TEST_F(ManagerTest, UnusableMergeFilesMergeNothingAndGoWithTheSave) {
  files.files[kNewFolder + "bad.xml"] = "<Screensaver ident=";
  files.files[kNewFolder + "noident.xml"] = "<Screensaver title=\"x\"/>";
  // The extension in capitals checks that the folder is searched in any letter case.
  files.files[kNewFolder + "other.XML"] = "<Other ident=\"x\"/>";
  // A sound entry, but not in an .xml file: it is neither merged nor removed.
  files.files[kNewFolder + "skip.txt"] = Entry("t");
  LoadValid(Document({}));
  EXPECT_EQ(config.m_screensaversElement->FirstChildElement("Screensaver"), nullptr);
  EXPECT_EQ(config.PendingMergeFiles().size(), 3u);
  BuildLists();
  EXPECT_FALSE(files.Exists(kNewFolder + "bad.xml"));
  EXPECT_FALSE(files.Exists(kNewFolder + "noident.xml"));
  EXPECT_FALSE(files.Exists(kNewFolder + "other.XML"));
  EXPECT_TRUE(files.Exists(kNewFolder + "skip.txt"));
}

TEST_F(ManagerTest, NewEntryLackingARequiredAttributeIsNotMerged) {
  files.files[kNewFolder + "n.xml"] = DropAttribute(Entry("n"), "Screensaver", "screenshot_href");
  // A missing order does no harm, since the merge sets that attribute itself; a missing
  // screenshot_href cannot be made up and keeps "n" out.
  files.files[kNewFolder + "m.xml"] = DropAttribute(Entry("m"), "Screensaver", "order");
  LoadValid(Document({}));
  EXPECT_EQ(config.FindScreensaver("n"), nullptr);
  EXPECT_NE(config.FindScreensaver("m"), nullptr);
  // One line, for "n"; the merge of "m" is not worth a message.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("`screenshot_href'"), std::string::npos);
  BuildLists();
  EXPECT_FALSE(files.Exists(kNewFolder + "n.xml"));
  // The next start still finds a sound document.
  CConfiguration next(files);
  ASSERT_TRUE(next.Load(kInstall));
  EXPECT_TRUE(next.Validate()) << next.LastError();
}

TEST_F(ManagerTest, MergeFilesSurviveAFailingCheck) {
  files.files[kNewFolder + "n.xml"] = Entry("n");
  // The merge file is sound and the document is not. As nothing gets saved, the file must stay for
  // a later start.
  EXPECT_FALSE(LoadAndValidate(DropAttribute(Document({}), "Poll", "idanswer")));
  EXPECT_TRUE(files.Exists(kNewFolder + "n.xml"));
}

TEST_F(ManagerTest, MergeFilesSurviveAFailingSave) {
  files.files[kNewFolder + "n.xml"] = Entry("n");
  LoadValid(Document({}));
  files.fault = MemoryFileSystem::Fault::FailReplace;
  // The failed save must also keep its list of pending files, or the second save would not know
  // what to remove.
  EXPECT_FALSE(config.Save(kInstall));
  EXPECT_TRUE(files.Exists(kNewFolder + "n.xml"));
  files.fault = MemoryFileSystem::Fault::None;
  EXPECT_TRUE(config.Save(kInstall));
  EXPECT_FALSE(files.Exists(kNewFolder + "n.xml"));
}

TEST_F(ManagerTest, SavedDocumentLoadsAgainUnchanged) {
  DocumentFields fields;
  // Holds a byte above ASCII and four escaped characters, which must come back as they were. The
  // blank after \xE9 matters to the compiler too: a hex escape goes on for as long as hex digits
  // follow.
  fields.screensavers = Entry("a", "1", "true", "description=\"Caf\xE9 &amp; &lt;b&gt; &quot;x&quot;\"");
  Screenshot("a.jpg");
  LoadValid(Document(fields));
  ASSERT_TRUE(config.Save(kInstall));
  const std::string first = SavedDocument();
  CConfiguration again(files);
  ASSERT_TRUE(again.Load(kInstall)) << again.LastError();
  ASSERT_TRUE(again.Validate()) << again.LastError();
  EXPECT_EQ(CConfiguration::AttributeText(again.FindScreensaver("a"), "description"), "Caf\xE9 & <b> \"x\"");
  ASSERT_TRUE(again.Save(kInstall));
  // Compared with the first save and not with the text built above, whose layout a save need not
  // keep.
  EXPECT_EQ(SavedDocument(), first);
  // Only the document is left; no temporary file stays behind.
  EXPECT_EQ(files.ListFiles(kInstall + "XML\\*").size(), 1u);
}

TEST_F(ManagerTest, CrashBetweenWriteAndReplaceLeavesTheOldDocument) {
  DocumentFields fields;
  fields.screensavers = Entry("a");
  const std::string old = Document(fields);
  LoadValid(old);
  // Makes the new document differ from the old one, or the comparison after the crash could not
  // tell which of them is stored.
  config.CurrentElement()->SetAttribute("ident", "changed");
  files.fault = MemoryFileSystem::Fault::CrashBeforeReplace;
  // The exception passes through Save, so nothing that follows the replacement is done, as if the
  // process had ended there.
  EXPECT_THROW(config.Save(kInstall), SimulatedCrash);
  EXPECT_EQ(SavedDocument(), old);
  // The next start finds the old document whole.
  files.fault = MemoryFileSystem::Fault::None;
  // A new object knows nothing of the change made in memory, so what it finds comes from the
  // stored file.
  CConfiguration next(files);
  ASSERT_TRUE(next.Load(kInstall));
  ASSERT_TRUE(next.Validate());
  EXPECT_EQ(CConfiguration::AttributeText(next.CurrentElement(), "ident"), "a");
}

TEST_F(ManagerTest, FailedWritesLeaveTheDocumentAndNoTemporary) {
  for (const auto fault : {MemoryFileSystem::Fault::FailWrite, MemoryFileSystem::Fault::FailReplace}) {
    const std::string old = Document({});
    LoadValid(old);
    config.CurrentElement()->SetAttribute("ident", "changed");
    files.fault = fault;
    EXPECT_FALSE(config.Save(kInstall));
    EXPECT_FALSE(config.LastError().empty());
    EXPECT_EQ(SavedDocument(), old);
    // The pattern matches every file in the folder, so the one counted is the document. With
    // FailReplace a temporary has been written by then, and Save has to remove it.
    EXPECT_EQ(files.ListFiles(kInstall + "XML\\*").size(), 1u);
    files.fault = MemoryFileSystem::Fault::None;
  }
}

TEST_F(ManagerTest, AFailedSaveSaysWhichStepFailedAndTheSystemsReason) {
  const struct {
    MemoryFileSystem::Fault fault;
    std::string error;
  } cases[] = {
      {MemoryFileSystem::Fault::FailWrite,
       "Failed to write a temporary copy of C:\\Quill\\XML\\configuration.xml: Simulated fault"},
      {MemoryFileSystem::Fault::FailReplace,
       "Failed to replace C:\\Quill\\XML\\configuration.xml: Simulated fault"},
  };
  for (const auto& c : cases) {
    LoadValid(Document({}));
    // The fault has to stay set until the message is checked: the part after the colon comes from
    // LastFailure, which is empty without a fault.
    files.fault = c.fault;
    EXPECT_FALSE(config.Save(kInstall));
    EXPECT_EQ(config.LastError(), c.error);
    files.fault = MemoryFileSystem::Fault::None;
  }
}

// What an update measures before it takes an element in is what the element adds to the saved file.
TEST_F(ManagerTest, SavedBytesAreWhatANodeAddsWhereItStands) {
  DocumentFields fields;
  fields.screensavers = Entry("a");
  LoadValid(Document(fields));
  ASSERT_TRUE(config.Save(kInstall));
  EXPECT_EQ(config.SavedBytes(), SavedDocument().size());
  TiXmlElement entry("Screensaver");
  // Quotes, "<", "&" and a control character take more bytes once escaped, so a count of the raw
  // text would come out too small.
  entry.SetAttribute("ident", "q\"<&'\x01");
  entry.SetAttribute("title", std::string(100, '\''));
  TiXmlElement piece("Piece");
  piece.SetAttribute("text", "a & b");
  TiXmlElement news("News");
  news.InsertEndChild(piece);
  // Two children check that nested lines and the closing tag are counted along with the element's
  // own.
  news.InsertEndChild(piece);
  const struct {
    TiXmlElement* parent;
    const TiXmlElement* node;
    int depth;
  } cases[] = {{config.m_screensaversElement, &entry, 2}, {config.m_configurationElement, &news, 1}};
  for (const auto& c : cases) {
    // Taken anew for each case, since the element of the first case is still in the document
    // during the second.
    const std::size_t before = SavedDocument().size();
    // TinyXML inserts a copy, so the node measured below is the separate original and must count
    // the same.
    c.parent->InsertEndChild(*c.node);
    ASSERT_TRUE(config.Save(kInstall));
    EXPECT_EQ(SavedBytes(*c.node, c.depth), SavedDocument().size() - before) << c.node->Value();
  }
}

// The load refuses only what no save writes: a save writes a document of kMaxDocumentBytes but not
// one byte more, and a file of that size loads while a larger one is refused as damaged.
TEST_F(ManagerTest, LoadAndSaveShareOneLargestDocument) {
  LoadValid(Document({}));
  const std::string old = SavedDocument();
  // A reference, so that each save shows without copying up to 64 MB. It stays valid because
  // Replace assigns to the target's map entry and erases only the source's.
  const std::string& saved = files.files[ConfigurationPath(kInstall)];
  // A filler that prints as it stands, and quickly.
  TiXmlText cdata("");
  // CDATA is written without escapes, so each character of the filler adds exactly one byte.
  cdata.SetCDATA(true);
  // The pointer leads to the copy inside the document; changing cdata itself later would have no
  // effect on what is saved.
  TiXmlNode* filler = config.m_newsElement->InsertEndChild(cdata);
  // Saved once with an empty filler, so that the size already includes the CDATA marks and what
  // remains to the limit is exactly room.
  ASSERT_TRUE(config.Save(kInstall));
  const std::size_t room = kMaxDocumentBytes - saved.size();
  filler->SetValue(std::string(room + 1, 'x'));
  EXPECT_FALSE(config.Save(kInstall));
  EXPECT_EQ(config.LastError(), "The document would be larger than 64 MB");
  // The refused save left the stored file alone: the limit minus room is its size from before.
  EXPECT_EQ(saved.size(), kMaxDocumentBytes - room);
  filler->SetValue(std::string(room, 'x'));
  ASSERT_TRUE(config.Save(kInstall)) << config.LastError();
  EXPECT_EQ(saved.size(), kMaxDocumentBytes);

  std::string& file = files.files[ConfigurationPath(kInstall)];
  file = old;
  // Blanks after the root element are still well-formed XML, so they bring the file to the exact
  // limit without changing its content.
  file.resize(kMaxDocumentBytes, ' ');
  CConfiguration largest(files);
  EXPECT_TRUE(largest.Load(kInstall)) << largest.LastError();
  EXPECT_TRUE(largest.Validate()) << largest.LastError();
  // One byte past the limit, the smallest file that must be refused.
  file.push_back(' ');
  CConfiguration larger(files);
  EXPECT_FALSE(larger.Load(kInstall));
  EXPECT_EQ(larger.LastError(), "File is larger than 64 MB");
  // After a refused load there is no root element, so Validate fails too and its message replaces
  // the one about the size.
  EXPECT_FALSE(larger.Validate());
  EXPECT_EQ(larger.LastError(),
            "element `Configuration' is not appeared in `C:\\Quill\\XML\\configuration.xml'");
}

TEST_F(ManagerTest, FailedSaveKeepsTheUnsavedState) {
  LoadValid(Document({}));
  std::vector<bool> applyStates;
  // Records each state sent to the button, so the last one tells whether Apply would be enabled.
  modified.AttachApplyButton([&](bool enabled) { applyStates.push_back(enabled); });
  modified.SetModified(true);
  files.fault = MemoryFileSystem::Fault::FailReplace;
  EXPECT_FALSE(SaveConfiguration(config, modified));
  // The flag and the button must agree: after a failed save both still say unsaved, so the user
  // can try again.
  EXPECT_TRUE(modified.IsModified());
  EXPECT_EQ(applyStates.back(), true);
  files.fault = MemoryFileSystem::Fault::None;
  EXPECT_TRUE(SaveConfiguration(config, modified));
  EXPECT_FALSE(modified.IsModified());
  EXPECT_EQ(applyStates.back(), false);
}

TEST_F(ManagerTest, SaveWithoutTheDialogLeavesTheFlagAlone) {
  LoadValid(Document({}));
  // No button is attached here, which stands for a closed dialog; a save that succeeds then does
  // not clear the flag.
  modified.SetModified(true);
  EXPECT_TRUE(SaveConfiguration(config, modified));
  EXPECT_TRUE(modified.IsModified());
}

TEST_F(ManagerTest, StartingDocumentIsValidAndRunsZentrel) {
  // Without the program file the entry would be left out of the installed list.
  Install("zentrel.scr");
  LoadValid(kStartingDocument);
  const TiXmlElement* zentrel = config.FindScreensaver("zentrel");
  ASSERT_NE(zentrel, nullptr);
  EXPECT_EQ(Attr("zentrel", "filename"), "zentrel.scr");
  EXPECT_EQ(Attr("zentrel", "title"), "Zentrel 3D Clock");
  BuildLists();
  EXPECT_EQ(Idents(installed), (std::vector<std::string>{"zentrel"}));
  EXPECT_EQ(Attr("zentrel", "active"), "true");
  EXPECT_EQ(Attr("zentrel", "order"), "1");
  EXPECT_EQ(Current(), "zentrel");
  std::string path;
  EXPECT_TRUE(GetScreensaverPath(*zentrel, Programs(), files, path));
  EXPECT_EQ(path, kSystem + "\\zentrel.scr");
  // Its register_path is one the manager may follow.
  MemoryRegistry registry;
  // The key exists but has no "Version" value, so the call below answers false and writes the
  // entry's version there. The key must match the entry's register_path, since a write never
  // creates one.
  registry.CreateKey(RegistryRoot::CurrentUser, "Software\\Orvane Studio\\Zentrel 3D Screensaver");
  EXPECT_FALSE(IsUpdateAvailable(*zentrel, registry));
  // One stored string shows that the path was accepted and followed; a refused path would also
  // answer false, but would leave the registry empty.
  EXPECT_EQ(registry.strings.size(), 1u);
}

}  // namespace
