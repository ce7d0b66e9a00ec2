// How the reader turns element texts and names into settings.

#include <gtest/gtest.h>

#include "core/config/rest_server_configuration.h"
#include "platform/rtl/exceptions.h"
#include "tests/core/config/config_test_files.h"

namespace kavet::testing {
namespace {

// Each test gets a new configuration, but several loads inside one test go into the same object.
// Server values a later file lacks then keep what an earlier load left, which matters when adding
// cases.
class ConfigurationReaderTest : public ConfigFolderTest {
 protected:
  // Loads a file of the given text into `configuration_`; returns the load's result.
  bool Load(const std::string& xml) {
    return configuration_.LoadConfiguration(WriteFile("RestServerConfig.xml", xml));
  }
  const TRestServerConnectionSettings& Server() const {
    return configuration_.ServerConnectionSettings();
  }
  // The message of the exception the load raises.
  std::string LoadError(const std::string& xml) {
    // A load that succeeds gives "(loaded)", which matches no expected message and so fails the
    // comparison with a readable text. Exceptions outside the rtl family pass through and fail the
    // test by themselves.
    try {
      Load(xml);
    } catch (const rtl::Exception& e) {
      return e.Message();
    }
    return "(loaded)";
  }

  TRestServerConfiguration configuration_;
};

TEST_F(ConfigurationReaderTest, VersionAttribute) {
  // A missing attribute and one that is no number both count as version 1. Higher versions than
  // the writer's own 3 are accepted as they are.
  struct Case {
    const char* attributes;
    int version;
  } cases[] = {{"", 1}, {"Version=\"2\"", 2}, {"Version=\"7\"", 7}, {"Version=\"abc\"", 1}};
  for (const Case& c : cases) {
    Load(ConfigXml(c.attributes, ""));
    EXPECT_EQ(configuration_.Version(), c.version) << c.attributes;
    EXPECT_EQ(Server().Version, c.version) << c.attributes;
  }
  // The last case above left version 1 behind, so version 7 is loaded again before saving.
  Load(ConfigXml("Version=\"7\"", ""));
  const std::string file = PathOf("saved.xml");
  configuration_.SaveConfig(file);
  EXPECT_NE(ReadFile(file).find("<RestServerConfiguration Version=\"7\">"), std::string::npos)
      << "a version above 3 is kept";
}

TEST_F(ConfigurationReaderTest, NumberAndBooleanTexts) {
  // A port text that is no integer, or is beyond the integer range such as 99999999999, gives
  // 8888, whereas a missing element leaves the field at its initial 0. Spaces around the number
  // and a sign are accepted. For the boolean, a number other than zero is true, even 0.5 or -1, as
  // is "true" in any case; "yes" and empty text are false.
  struct Case {
    const char* port;  // nullptr: no PortNo element
    int expected_port;
    const char* use_ssl;
    bool expected_ssl;
  } cases[] = {
      {"8080", 8080, "1", true}, {"", 8888, "true", true},           {"x", 8888, "TRUE", true},
      {" 81 ", 81, "-1", true},  {"99999999999", 8888, "0.5", true}, {nullptr, 0, "yes", false},
      {"+7", 7, "0", false},     {"-3", -3, "False", false},         {"1e3", 8888, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.port ? c.port : "(none)") << " / " << c.use_ssl);
    // A new object per case is needed for the row without a port: in a reused one the 8888 of the
    // row before would remain.
    TRestServerConfiguration fresh;
    std::string elements = "<UseSSL>" + std::string(c.use_ssl) + "</UseSSL>";
    if (c.port) elements += "<PortNo>" + std::string(c.port) + "</PortNo>";
    fresh.LoadConfiguration(WriteFile("n.xml", ConfigXml("", ConnectionSettings(elements))));
    EXPECT_EQ(fresh.ServerConnectionSettings().Port, c.expected_port);
    EXPECT_EQ(fresh.ServerConnectionSettings().UseSSL, c.expected_ssl);
  }
  Load(ConfigXml("", ConnectionSettings("<commandPort>a</commandPort><filePort>9</filePort>"
                                        "<EventLogLevel>?</EventLogLevel><AuthMode>z</AuthMode>")));
  // These numbers fall back to 0 when unreadable; the 8888 applies to PortNo.
  EXPECT_EQ(Server().CommandPort, 0);
  EXPECT_EQ(Server().FilePort, 9);
  EXPECT_EQ(Server().EventLogLevel, 0);
  EXPECT_EQ(Server().AuthMode, 0);
}

// Host and portno differ from the known names in case and are passed over, and the host under
// Unknown is outside the server section. A database entry may have any element name, since its
// attributes and children decide; the comment node between entries must not be taken for one.
TEST_F(ConfigurationReaderTest, ElementNamesAreExactButTheTwoSectionsIgnoreCase) {
  Load(ConfigXml("",
                 "<connectionsettings><Host>ignored</Host><host>h</host>"
                 "<portno>1</portno><PortNo>2</PortNo></connectionsettings>"
                 "<Unknown><host>other</host></Unknown>"
                 "<DBCONNECTIONS><AnyName ID=\"3\" name=\"n\"><DatabaseID>4</DatabaseID>"
                 "</AnyName><!-- a comment --></DBCONNECTIONS>"));
  EXPECT_EQ(Server().Host, "h");
  EXPECT_EQ(Server().Port, 2);
  ASSERT_EQ(configuration_.ConfigList().size(), 1u);
  EXPECT_EQ(configuration_.GetDbSettings(3).DatabaseID, 4);
  EXPECT_EQ(configuration_.GetDbSettings(3).Name, "n");
  EXPECT_EQ(LoadError("<restserverconfiguration/>"), "Node \"RestServerConfiguration\" not found");
}

TEST_F(ConfigurationReaderTest, FirstPassStopsAfterEightRecognisedElements) {
  // host twice makes eight before EventLogLevel; the second pass still reads
  // the elements of the derived settings wherever they stand.
  Load(ConfigXml("Version=\"3\"",
                 ConnectionSettings("<host>a</host><AuthMode>2</AuthMode><host>b</host>"
                                    "<SSLKeyPassword>" +
                                    CurrentForm("k") +
                                    "</SSLKeyPassword>"
                                    "<PortNo>1</PortNo><UseSSL>1</UseSSL>"
                                    "<commandPort>2</commandPort><filePort>3</filePort>"
                                    "<SysLogFile>l</SysLogFile>"
                                    "<EventLogLevel>2</EventLogLevel>"
                                    "<KeyFile>k</KeyFile>")));
  EXPECT_EQ(Server().Host, "b");
  EXPECT_EQ(Server().SSLKeyPassword, "k");
  EXPECT_EQ(Server().SysLogFile, "l");
  // The eight are host, host, SSLKeyPassword, PortNo, UseSSL, commandPort, filePort and
  // SysLogFile. AuthMode stands between the two hosts but is not counted, because it belongs to
  // the second pass, as KeyFile does.
  EXPECT_EQ(Server().EventLogLevel, 0) << "not read";
  EXPECT_EQ(Server().AuthMode, 2);
  EXPECT_EQ(Server().KeyFile, "k");

  // A database entry stops after three: the password after a repeated id is
  // not read (nor decrypted), the client mode is.
  Load(ConfigXml("Version=\"3\"",
                 DbConnections(DbEntry("1", "a",
                                       "<DatabaseID>1</DatabaseID><DatabaseID>2</DatabaseID>"
                                       "<username>" +
                                           CurrentForm("u") +
                                           "</username>"
                                           "<password>not a secret</password>"
                                           "<clientMode>1</clientMode>"))));
  // DatabaseID twice and username make three. Decrypting "not a secret" would have ended the load
  // with an exception, so getting this far already shows that the password was left alone.
  const TDbConnectionSettings& entry = configuration_.GetDbSettings(1);
  EXPECT_EQ(entry.DatabaseID, 2);
  EXPECT_EQ(entry.UserName, "u");
  EXPECT_EQ(entry.Password, "");
  EXPECT_EQ(entry.ClientMode, TClientMode::etWebPortal);
}

// A number outside the range becomes standard and the load returns true to report it. Text that is
// no number also ends as standard, but without a reported correction.
TEST_F(ConfigurationReaderTest, ClientModeOutsideTheRangeIsCorrectedToStandard) {
  struct Case {
    const char* text;
    TClientMode mode;
    bool corrected;
  } cases[] = {{"0", TClientMode::etWebModule, false},
               {"1", TClientMode::etWebPortal, false},
               {"2", TClientMode::etWebModule, true},
               {"-1", TClientMode::etWebModule, true},
               {"x", TClientMode::etWebModule, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(
        Load(ConfigXml("", DbConnections(DbEntry(
                               "1", "a", std::string("<clientMode>") + c.text + "</clientMode>")))),
        c.corrected);
    EXPECT_EQ(configuration_.GetDbSettings(1).ClientMode, c.mode);
  }
  // The corrected value, not the 2 from the file, must be what a later save writes.
  Load(ConfigXml("", DbConnections(DbEntry("1", "a", "<clientMode>2</clientMode>"))));
  const std::string file = PathOf("saved.xml");
  configuration_.SaveConfig(file);
  EXPECT_NE(ReadFile(file).find("<clientMode>0</clientMode>"), std::string::npos);
}

TEST_F(ConfigurationReaderTest, BadOrRepeatedIdsEndTheLoad) {
  const std::string invalid = "Invalid attribute \"ID\" for element \"DbConnectionSettings\"";
  // 2147483648 is one more than the largest 32-bit signed integer. Negative, empty and non-numeric
  // ids give the same message, as does a missing attribute.
  for (const char* id : {"-1", "", "x", "2147483648"}) {
    EXPECT_EQ(LoadError(ConfigXml("", DbConnections(DbEntry(id, "a", "")))), invalid) << id;
  }
  EXPECT_EQ(LoadError(ConfigXml("", DbConnections("<DbConnectionSettings name=\"a\"/>"))), invalid);

  // The load ends at the second entry with id 1, so the entry with id 2 after it is never added.
  EXPECT_EQ(LoadError(ConfigXml("", DbConnections(DbEntry("1", "a", "") + DbEntry("1", "b", "") +
                                                  DbEntry("2", "c", "")))),
            "Duplicates not allowed");
  // Entries are added one by one: the first stays.
  ASSERT_EQ(configuration_.ConfigList().size(), 1u);
  EXPECT_EQ(configuration_.GetDbSettings(1).Name, "a");
}

// Id 0 asks for the entry with the lowest id, here 3 although 5 comes first in the file. A real
// entry with id 0 is found as itself, and another unknown id raises an exception naming it.
TEST_F(ConfigurationReaderTest, LookupByIdFallsBackToTheFirstEntryOnlyForZero) {
  Load(ConfigXml("", DbConnections(DbEntry("5", "five", "") + DbEntry("3", "three", ""))));
  EXPECT_EQ(configuration_.GetDbSettings(0).Id, 3) << "first in ascending order";
  // Both lookups must return the same object and not equal copies, so the addresses are compared.
  EXPECT_EQ(&configuration_.GetDbSettings(5), &configuration_.DbSettings(5));
  try {
    configuration_.GetDbSettings(4);
    FAIL();
  } catch (const rtl::EArgumentException& e) {
    EXPECT_EQ(e.Message(), "TRestServerConfiguration: No configuration with ID=\"4\" found");
  }
  Load(ConfigXml("", DbConnections(DbEntry("5", "five", "") + DbEntry("0", "zero", ""))));
  EXPECT_EQ(configuration_.GetDbSettings(0).Name, "zero");
  // A file without a database section empties the list, and then even id 0 has nothing to fall
  // back to.
  Load(ConfigXml("", ""));
  EXPECT_THROW(configuration_.GetDbSettings(0), rtl::EArgumentException);
}

}  // namespace
}  // namespace kavet::testing
