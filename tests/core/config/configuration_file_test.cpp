// Reading and writing whole configuration files.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "core/config/config_document.h"
#include "core/config/rest_server_configuration.h"
#include "core/crypto/encrypt_tools.h"
#include "core/crypto/secret_keys.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "tests/core/config/config_test_files.h"

namespace kavet::testing {
namespace {

namespace fs = std::filesystem;

using ConfigurationFileTest = ConfigFolderTest;

// Gives each server setting except the version a value and adds two database entries; the save
// tests start from this one state. The ids go in as 5 and then 2, so a writer that kept insertion
// order would fail the layout test, which expects 2 before 5. The second entry leaves ClientMode
// at its default, and no Version is set because saving supplies it.
void FillEveryField(TRestServerConfiguration& configuration) {
  TRestServerConnectionSettings& server = configuration.ServerConnectionSettings();
  server.Host = "appserver.local";
  server.Port = 8443;
  server.UseSSL = true;
  server.CommandPort = 211;
  server.FilePort = 8922;
  // Holds the characters XML must escape. The layout test searches the saved text for both the raw
  // and the escaped form, as a value written without encryption would show up as "key
  // &lt;pass&gt;".
  server.SSLKeyPassword = "key <pass> & \"more\"";
  server.SysLogFile = "/var/log/Кавет/gateway.log";
  server.EventLogLevel = 2;
  server.RootCertFile = "/etc/kavet/root.pem";
  server.CertFile = "/etc/kavet/cert.pem";
  server.KeyFile = "/etc/kavet/key.pem";
  // The ampersand has to survive the trip through XML unchanged; written raw it would make the
  // file malformed.
  server.PortalUrl = "https://portal.example/?a=1&b=2";
  server.AuthMode = 3;
  server.ServiceName = "KavetRESTService";

  // Fields are set before AddDbSettings because the move gives the entry away, after which this
  // pointer may not be used.
  auto portal = std::make_unique<TDbConnectionSettings>(5, "Портал");
  portal->DatabaseID = 12;
  portal->UserName = "portal user";
  portal->Password = std::string(40, 'p');  // more than one Base64 line
  portal->ClientMode = TClientMode::etWebPortal;
  configuration.AddDbSettings(std::move(portal));
  auto main = std::make_unique<TDbConnectionSettings>(2, "Основна \"база\"");
  main->DatabaseID = 7;
  main->UserName = "Потребител";
  // An empty password still has to be written as a non-empty encrypted value: under Version 3 an
  // empty password element ends the load, as UndecryptableSecretsEndTheLoad expects.
  main->Password = "";
  configuration.AddDbSettings(std::move(main));
}

// The names of an element's child elements, in order.
std::vector<std::string> ChildNames(pugi::xml_node node) {
  std::vector<std::string> names;
  // A stray text node has an empty name in pugixml, so it would add "" to the list and fail the
  // comparison.
  for (pugi::xml_node child : node.children()) names.emplace_back(child.name());
  return names;
}

TEST_F(ConfigurationFileTest, SavedFileReadsBackFieldByField) {
  const std::string file = PathOf("RestServerConfig.xml");
  TRestServerConfiguration saved;
  FillEveryField(saved);
  EXPECT_TRUE(saved.SaveConfig(file));
  // Saving also changes the object in memory: a configuration starts at version 0 and stands at 3
  // after the save.
  EXPECT_EQ(saved.Version(), 3);

  TRestServerConfiguration loaded;
  // False means that no value had to be corrected while reading. It is not a failure, since
  // failures arrive as exceptions; the client mode test of the reader shows the true case.
  EXPECT_FALSE(loaded.LoadConfiguration(file));
  EXPECT_EQ(loaded.Version(), 3);
  const TRestServerConnectionSettings& a = saved.ServerConnectionSettings();
  const TRestServerConnectionSettings& b = loaded.ServerConnectionSettings();
  EXPECT_EQ(b.Host, a.Host);
  EXPECT_EQ(b.Port, a.Port);
  EXPECT_EQ(b.UseSSL, a.UseSSL);
  EXPECT_EQ(b.CommandPort, a.CommandPort);
  EXPECT_EQ(b.FilePort, a.FilePort);
  EXPECT_EQ(b.SSLKeyPassword, a.SSLKeyPassword);
  EXPECT_EQ(b.SysLogFile, a.SysLogFile);
  EXPECT_EQ(b.EventLogLevel, a.EventLogLevel);
  EXPECT_EQ(b.RootCertFile, a.RootCertFile);
  EXPECT_EQ(b.CertFile, a.CertFile);
  EXPECT_EQ(b.KeyFile, a.KeyFile);
  EXPECT_EQ(b.PortalUrl, a.PortalUrl);
  EXPECT_EQ(b.AuthMode, a.AuthMode);
  EXPECT_EQ(b.ServiceName, a.ServiceName);
  // The version is held by the configuration, by the server settings and by each database entry,
  // so all three places are compared.
  EXPECT_EQ(b.Version, 3);
  // The loop below walks the saved entries only, so an extra entry in the loaded object would go
  // unnoticed without this size check.
  ASSERT_EQ(loaded.ConfigList().size(), 2u);
  for (const TDbConnectionSettings* expected : saved.DbSettingsCollection()) {
    SCOPED_TRACE(expected->Id);
    const TDbConnectionSettings& actual = loaded.GetDbSettings(expected->Id);
    EXPECT_EQ(actual.Id, expected->Id);
    EXPECT_EQ(actual.Name, expected->Name);
    EXPECT_EQ(actual.DatabaseID, expected->DatabaseID);
    EXPECT_EQ(actual.UserName, expected->UserName);
    EXPECT_EQ(actual.Password, expected->Password);
    EXPECT_EQ(actual.ClientMode, expected->ClientMode);
    EXPECT_EQ(actual.Version, 3);
  }
}

// The start of the file is compared byte for byte, which fixes the declaration, the line ends and
// the two-space indent. The rest is parsed and compared by element names and order, so a renamed,
// moved or added element fails here.
TEST_F(ConfigurationFileTest, WrittenFileHasTheFixedLayoutAndNoSecretInTheClear) {
  const std::string file = PathOf("RestServerConfig.xml");
  TRestServerConfiguration configuration;
  FillEveryField(configuration);
  configuration.SaveConfig(file);
  const std::string text = ReadFile(file);

  EXPECT_TRUE(
      text.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<RestServerConfiguration Version=\"3\">\n"
                       "  <ConnectionSettings>\n"
                       "    <host>appserver.local</host>\n"))
      << text;
  // "pppp" stands for any readable run of the 40-letter password, so a value broken over several
  // lines would be noticed too.
  for (const char* secret :
       {"key <pass>", "key &lt;pass&gt;", "portal user", "Потребител", "pppp"}) {
    EXPECT_EQ(text.find(secret), std::string::npos) << secret;
  }
  // The nodes used below are only handles into this document, so it must stay alive until the end
  // of the test.
  const auto document = ParseXmlDocument(text);
  const pugi::xml_node root = document->child("RestServerConfiguration");
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"ConnectionSettings", "DbConnections"}));
  EXPECT_EQ(
      ChildNames(root.child("ConnectionSettings")),
      (std::vector<std::string>{"host", "PortNo", "UseSSL", "commandPort", "filePort",
                                "SSLKeyPassword", "SysLogFile", "EventLogLevel", "RootCertFile",
                                "CertFile", "KeyFile", "PortalUrl", "AuthMode", "ServiceName"}));
  // Booleans are written as a digit, though the reader also accepts "true" in any case.
  EXPECT_STREQ(root.child("ConnectionSettings").child("UseSSL").text().get(), "1");
  std::vector<std::string> ids;
  // Each entry must carry the same four children, including the one whose password is empty and
  // whose client mode was never set.
  for (pugi::xml_node entry : root.child("DbConnections").children()) {
    ids.emplace_back(entry.attribute("ID").value());
    EXPECT_EQ(ChildNames(entry),
              (std::vector<std::string>{"DatabaseID", "username", "password", "clientMode"}));
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"2", "5"})) << "ascending id order";
  // The last child is entry 5 because entries are written by ascending id; it is the one with the
  // portal client mode, written as 1.
  const pugi::xml_node portal = root.child("DbConnections").last_child();
  EXPECT_STREQ(portal.attribute("name").value(), "Портал");
  EXPECT_STREQ(portal.child("clientMode").text().get(), "1");
  // Comparing with a second encryption of the same text works only while equal text under equal
  // keys gives an equal result. A random part in the encrypted value would break this check and
  // the similar one for converted files.
  EXPECT_EQ(std::string(portal.child("username").text().get()), CurrentForm("portal user"));
}

TEST_F(ConfigurationFileTest, SaveReplacesTheFileInOneStepNewFilesWithMode0600) {
  const std::string file = PathOf("RestServerConfig.xml");
  TRestServerConfiguration configuration;
  FillEveryField(configuration);
  configuration.SaveConfig(file);

  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  // The mask drops the file type bits and keeps the permissions together with the set-id and
  // sticky bits, so none of those may be set either.
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  const std::string saved = ReadFile(file);

  // A save that fails part-way (a password the code page cannot store)
  // leaves the previous file whole and no temporary file behind.
  configuration.GetDbSettings(5).Password = "snow \xE2\x98\x83";
  EXPECT_THROW(configuration.SaveConfig(file), rtl::EEncodingError);
  EXPECT_EQ(ReadFile(file), saved);
  // The folder may hold the configuration file and nothing more. The iterator leaves out just "."
  // and "..", so a temporary file with a hidden name would be counted as well.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_)) ++entries;
  EXPECT_EQ(entries, 1u);
}

// An administrator saves the service's file: it must stay readable by the
// service, so its mode and owner survive the save.
TEST_F(ConfigurationFileTest, SaveKeepsTheModeAndOwnerOfAnExistingFile) {
  const std::string file = WriteFile("RestServerConfig.xml", "old content");
  // 0640 differs from the 0600 a new file gets, so a save that simply put a new file in place
  // would be caught.
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  struct stat before {};
  ASSERT_EQ(stat(file.c_str(), &before), 0);
  // Another owner can be given only with the right to do so (root in CI).
  const bool other_owner = chown(file.c_str(), 4321, 4322) == 0;
  // The owner has just changed, so the state is read again; otherwise the comparison after the
  // save would expect the earlier owner.
  if (other_owner) {
    ASSERT_EQ(stat(file.c_str(), &before), 0);
  }

  TRestServerConfiguration configuration;
  FillEveryField(configuration);
  configuration.SaveConfig(file);

  struct stat after {};
  ASSERT_EQ(stat(file.c_str(), &after), 0);
  // Shows that the save really wrote the file. Without it, a save that did nothing would pass the
  // mode and owner checks.
  EXPECT_NE(ReadFile(file), "old content");
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  // The skip comes after the checks that need no special right, so these run for every user. It
  // also leaves the test, which means the check for 4321 is reached only if chown succeeded.
  if (!other_owner) {
    GTEST_SKIP() << "the owner part needs the right to change owners";
  }
  EXPECT_EQ(after.st_uid, 4321u);
}

// A configuration reached through a link (a deployment keeps it elsewhere)
// is saved into the file the link names; the link stays a link.
TEST_F(ConfigurationFileTest, SaveThroughSymbolicLinksWritesTheRealFile) {
  fs::create_directories(folder_ / "etc" / "kavet");
  const std::string real = WriteFile("etc/kavet/RestServerConfig.xml", "old content");
  ASSERT_EQ(chmod(real.c_str(), 0640), 0);
  // A relative target counts from the folder of the link, not from the current directory. The
  // chained link then adds a second hop with an absolute target, so the save has to follow both
  // kinds.
  fs::create_symlink("etc/kavet/RestServerConfig.xml", folder_ / "relative.xml");
  fs::create_symlink(folder_ / "relative.xml", folder_ / "chained.xml");
  // A link to a file not yet there: the file is made where the link points.
  fs::create_symlink("etc/kavet/New.xml", folder_ / "dangling.xml");

  TRestServerConfiguration configuration;
  FillEveryField(configuration);
  for (const char* link : {"relative.xml", "chained.xml"}) {
    SCOPED_TRACE(link);
    // Puts the old text back on each pass; otherwise the second link could pass on what the first
    // save wrote.
    WriteFile("etc/kavet/RestServerConfig.xml", "old content");
    configuration.SaveConfig(PathOf(link));
    // Renaming a finished file onto the path as given would replace the link itself with a plain
    // file, and the real file would keep its old content.
    EXPECT_TRUE(fs::is_symlink(folder_ / link));
    EXPECT_NE(ReadFile(real), "old content");
    TRestServerConfiguration read_back;
    read_back.LoadConfiguration(PathOf(link));
    EXPECT_EQ(read_back.ServerConnectionSettings().Host, "appserver.local");
    struct stat info {};
    ASSERT_EQ(stat(real.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
  }
  // The target's folder exists but the target does not, so there is no earlier mode to keep and
  // the new-file mode 0600 applies.
  configuration.SaveConfig(PathOf("dangling.xml"));
  EXPECT_TRUE(fs::is_symlink(folder_ / "dangling.xml"));
  struct stat info {};
  ASSERT_EQ(stat(PathOf("etc/kavet/New.xml").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);

  // Nothing else was left in either folder (no temporary files).
  size_t entries = 0;
  // Both folders are counted, since a temporary file could be left beside the link or beside the
  // file it names.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_)) ++entries;
  EXPECT_EQ(entries, 4u);  // etc and the three links
  entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_ / "etc" / "kavet")) {
    ++entries;
  }
  // The two files are RestServerConfig.xml and New.xml, the latter made through the dangling link.
  EXPECT_EQ(entries, 2u);
}

// A loop of links names no file.
TEST_F(ConfigurationFileTest, SaveThroughALoopOfLinksFailsNamingTheFile) {
  // A link may be created before its target exists, which is how the two can point at each other.
  // Following them never ends at a file, so the save must give up with an exception instead of
  // running on.
  fs::create_symlink("b.xml", folder_ / "a.xml");
  fs::create_symlink("a.xml", folder_ / "b.xml");
  TRestServerConfiguration configuration;
  EXPECT_THROW(configuration.SaveConfig(PathOf("a.xml")), rtl::EInOutError);
  // The failed save must not have put a plain file in the place of the link.
  EXPECT_TRUE(fs::is_symlink(folder_ / "a.xml"));
}

TEST_F(ConfigurationFileTest, SaveIntoAMissingFolderNamesTheFile) {
  const std::string file = PathOf("missing/RestServerConfig.xml");
  TRestServerConfiguration configuration;
  try {
    configuration.SaveConfig(file);
    FAIL() << "no exception";
  } catch (const rtl::EInOutError& e) {
    // The message has to carry the path the caller passed, not the name of a temporary file,
    // followed by the system's text for the error.
    EXPECT_EQ(e.Message(), "Cannot create file \"" + file + "\". No such file or directory");
  }
}

// A file without a version attribute counts as version 1. Versions 1 and 2 read the key password
// and the user name in two different legacy forms, while saving writes both in the current form
// and raises the version to 3. That raise matters, because the version decides how the next load
// decrypts.
TEST_F(ConfigurationFileTest, OldFilesReadLegacySecretsAndSaveConvertsThem) {
  for (const char* version : {"", "Version=\"2\""}) {
    SCOPED_TRACE(version);
    const std::string file = WriteFile(
        "old.xml",
        ConfigXml(version, ConnectionSettings("<host>h</host><SSLKeyPassword>" +
                                              LegacyDesForm("ключ") + "</SSLKeyPassword>") +
                               DbConnections(DbEntry("1", "a",
                                                     "<DatabaseID>3</DatabaseID><username>" +
                                                         LegacyBlowfishForm("Иван") +
                                                         "</username><password></password>"))));
    TRestServerConfiguration configuration;
    configuration.LoadConfiguration(file);
    // An empty attribute text starts with the terminating zero, so the first pass expects 1 and
    // the second 2.
    EXPECT_EQ(configuration.Version(), *version ? 2 : 1);
    EXPECT_EQ(configuration.ServerConnectionSettings().SSLKeyPassword, "ключ");
    EXPECT_EQ(configuration.GetDbSettings(1).UserName, "Иван");
    EXPECT_EQ(configuration.GetDbSettings(1).Password, "") << "empty legacy text";

    configuration.SaveConfig(file);
    const std::string text = ReadFile(file);
    EXPECT_NE(text.find("Version=\"3\""), std::string::npos);
    EXPECT_NE(text.find("<username>" + CurrentForm("Иван") + "</username>"), std::string::npos);
    TRestServerConfiguration reloaded;
    // Reads the converted file through the version 3 path, so a save that changed the version but
    // not the secrets, or the reverse, would fail here.
    reloaded.LoadConfiguration(file);
    EXPECT_EQ(reloaded.ServerConnectionSettings().SSLKeyPassword, "ключ");
    EXPECT_EQ(reloaded.GetDbSettings(1).UserName, "Иван");
  }
}

// The version alone selects the decryption, with no second try in the other form: legacy text
// under version 3 fails, and so does current text under version 2. Empty text is an error under
// version 3, although older files may have it.
TEST_F(ConfigurationFileTest, UndecryptableSecretsEndTheLoad) {
  struct Case {
    std::string version;
    std::string password;
    std::string message;
  } cases[] = {
      {"Version=\"3\"", "", "TEncryptTools.DecryptString: invalid encrypted value"},
      {"Version=\"3\"", LegacyDesForm("x"), "TEncryptTools.DecryptString: invalid encrypted value"},
      {"Version=\"2\"", "x", "Unable to decode string!"},
      {"Version=\"2\"", CurrentForm("x"), "Unable to decode string!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version + " " + c.password);
    const std::string file = WriteFile(
        "c.xml", ConfigXml(c.version, DbConnections(DbEntry(
                                          "1", "a", "<password>" + c.password + "</password>"))));
    TRestServerConfiguration configuration;
    try {
      configuration.LoadConfiguration(file);
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "loaded";
    } catch (const rtl::Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

TEST_F(ConfigurationFileTest, Windows1251FileIsReadInItsEncoding) {
  const std::string utf8 =
      "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
      "<RestServerConfiguration Version=\"3\"><ConnectionSettings>"
      "<host>сървър</host><SysLogFile>C:\\Логове\\gw.log</SysLogFile>"
      "<SSLKeyPassword>" +
      CurrentForm("парола") + "</SSLKeyPassword></ConnectionSettings>" +
      DbConnections(DbEntry("4", "Заплати", "<username>" + CurrentForm("Мария") + "</username>")) +
      "</RestServerConfiguration>";
  // Only the bytes on disk are in windows-1251. The expected values below are UTF-8, so the reader
  // must convert plain text as it loads, while decrypted secrets must come out as UTF-8 whatever
  // the file's encoding.
  const std::string file = WriteFile("cp1251.xml", rtl::Utf8ToCp1251(utf8));
  TRestServerConfiguration configuration;
  configuration.LoadConfiguration(file);
  EXPECT_EQ(configuration.ServerConnectionSettings().Host, "сървър");
  EXPECT_EQ(configuration.ServerConnectionSettings().SysLogFile, "C:\\Логове\\gw.log");
  EXPECT_EQ(configuration.ServerConnectionSettings().SSLKeyPassword, "парола");
  EXPECT_EQ(configuration.GetDbSettings(4).Name, "Заплати");
  EXPECT_EQ(configuration.GetDbSettings(4).UserName, "Мария");
}

TEST_F(ConfigurationFileTest, ByteOrderMarkAndOtherDeclaredEncodingsAreHonoured) {
  TRestServerConfiguration configuration;
  configuration.LoadConfiguration(
      WriteFile("bom.xml", "\xEF\xBB\xBF" + ConfigXml("", ConnectionSettings("<host>é</host>"))));
  EXPECT_EQ(configuration.ServerConnectionSettings().Host, "é");
  // E9 is the single byte for é in ISO-8859-1 and is not valid UTF-8 in this position, so the text
  // comes out right only if the declaration is followed.
  configuration.LoadConfiguration(
      WriteFile("latin.xml",
                "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                "<RestServerConfiguration><ConnectionSettings><host>\xE9t\xE9</host>"
                "</ConnectionSettings></RestServerConfiguration>"));
  EXPECT_EQ(configuration.ServerConnectionSettings().Host, "été");
  const std::string unknown = WriteFile(
      "unknown.xml", "<?xml version=\"1.0\" encoding=\"x-no-such\"?><RestServerConfiguration/>");
  try {
    configuration.LoadConfiguration(unknown);
    FAIL() << "loaded";
  } catch (const EDOMParseError& e) {
    EXPECT_EQ(e.Message(), "Unsupported encoding \"x-no-such\"");
  }
}

TEST_F(ConfigurationFileTest, MissingUnreadableAndMalformedFilesAreReported) {
  TRestServerConfiguration configuration;
  const std::string missing = PathOf("none.xml");
  try {
    configuration.LoadConfiguration(missing);
    FAIL();
  } catch (const rtl::EArgumentException& e) {
    EXPECT_EQ(e.Message(), "File not found: \"" + missing + "\"");
  }
  // A failed load still leaves a trace: a new configuration has version 0, but after the missing
  // file it reports 1.
  EXPECT_EQ(configuration.Version(), 1);
  EXPECT_THROW(configuration.LoadConfiguration(folder_.string()), rtl::EArgumentException)
      << "a folder is no file";

  // Too large to be a configuration file: it cannot be opened as one.
  const std::string huge = PathOf("huge.xml");
  // Growing the empty file fills it with zeros up to 17825792 bytes, just over the limit of
  // 16777216. The expected error is about size, so the check has to come before the parser sees
  // the zeros.
  fs::resize_file(WriteFile("huge.xml", ""), 17 * 1024 * 1024);
  try {
    configuration.LoadConfiguration(huge);
    FAIL();
  } catch (const rtl::Exception& e) {
    // The catch would accept derived exceptions too, so the class name is compared to make sure
    // the plain base class was raised.
    EXPECT_STREQ(e.ClassName(), "Exception");
    EXPECT_EQ(e.Message(), "Не може да се отвори конфигурационния файл \"" + huge +
                               "\":\rthe file is larger than 16777216 bytes");
  }

  try {
    configuration.LoadConfiguration(
        WriteFile("broken.xml", "<?xml version=\"1.0\"?>\n<RestServerConfiguration>\n<a></b>"));
    FAIL();
  } catch (const EDOMParseError& e) {
    // Line and column count from 1. In the third line, "<a></b>", the sixth character is the b of
    // the end tag that does not match.
    EXPECT_EQ(e.Message(), "Start-end tags mismatch at line 3, column 6");
  }
  // An empty text has no root element at all, while the other two have one of the wrong name; the
  // root name is compared with regard to case. Either message is accepted for each text.
  for (const char* text : {"", "<Other/>", "<restserverconfiguration/>"}) {
    try {
      configuration.LoadConfiguration(WriteFile("root.xml", text));
      ADD_FAILURE() << text;
    } catch (const rtl::Exception& e) {
      EXPECT_TRUE(e.Message() == "Node \"RestServerConfiguration\" not found" ||
                  e.Message().starts_with("No document element"))
          << e.Message();
    }
  }
}

TEST_F(ConfigurationFileTest, KeyFileBesideTheConfigurationIsUsedForBothDirections) {
  const std::string file = PathOf("RestServerConfig.xml");
  // The key file has to be there before the save, which looks for it in the folder of the
  // configuration file.
  WriteFile(kSecretKeyFileName, "Salt1=site-salt-01\nKey1=123123123\n");
  TRestServerConfiguration saved;
  FillEveryField(saved);
  saved.SaveConfig(file);
  TRestServerConfiguration loaded;
  loaded.LoadConfiguration(file);
  EXPECT_EQ(loaded.GetDbSettings(5).UserName, "portal user");

  fs::remove(PathOf(kSecretKeyFileName));
  // This object has already loaded the file with the site's keys, so the failure also shows that
  // keys are looked up for each load and not kept from the last one.
  EXPECT_THROW(loaded.LoadConfiguration(file), rtl::EEncodingError)
      << "the built-in keys do not read a file written with the site's keys";
}

// A second load into the same object treats the two sections differently. Server values are
// overwritten one by one, so the host from a.xml stays while the port goes from 81 to 82; the
// database list is emptied first, so entry 1 is gone.
TEST_F(ConfigurationFileTest, LoadKeepsServerValuesTheFileLacksAndReplacesTheDatabases) {
  TRestServerConfiguration configuration;
  configuration.LoadConfiguration(
      WriteFile("a.xml", ConfigXml("", ConnectionSettings("<host>first</host><PortNo>81</PortNo>") +
                                           DbConnections(DbEntry("1", "a", "")))));
  configuration.LoadConfiguration(
      WriteFile("b.xml", ConfigXml("", ConnectionSettings("<PortNo>82</PortNo>") +
                                           DbConnections(DbEntry("2", "b", "")))));
  EXPECT_EQ(configuration.ServerConnectionSettings().Host, "first");
  EXPECT_EQ(configuration.ServerConnectionSettings().Port, 82);
  ASSERT_EQ(configuration.ConfigList().size(), 1u);
  EXPECT_EQ(configuration.ConfigList().begin()->first, 2);
}

// The version 0 expected here holds only while nothing else in the same process has loaded or
// saved through the shared object. The other tests therefore use configurations of their own.
TEST(ProcessConfiguration, IsOneObjectCreatedEmpty) {
  TRestServerConfiguration& configuration = GetRestServerConfiguration();
  EXPECT_EQ(&configuration, &GetRestServerConfiguration());
  EXPECT_EQ(configuration.Version(), 0);
  EXPECT_TRUE(configuration.ConfigList().empty());
}

}  // namespace
}  // namespace kavet::testing
