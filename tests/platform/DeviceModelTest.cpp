/*
 * Checks how a machine identifier is read and how it decides whether a device counts as an older
 * iPad. The device kind is looked at first, and the identifier is fetched through a function only
 * when the kind is a tablet. The last test leaves the made-up devices and compares against what
 * uname reports for the machine running the tests.
 */
#include <gtest/gtest.h>

#include <sys/utsname.h>

#include "platform/DeviceModel.h"

namespace ostrel {
namespace {

struct OlderPadCase {
  const char* name;
  DeviceIdiom idiom;
  const char* identifier;
  bool older;
};

class OlderIPadTest : public ::testing::TestWithParam<OlderPadCase> {};

TEST_P(OlderIPadTest, MatchesTheThreeModelPrefixesOnTabletsOnly) {
  const OlderPadCase& c = GetParam();
  const QString identifier = QString::fromLatin1(c.identifier);
  int reads = 0;
  // The identifier is given as a function, not a string, so that the test can count how often it
  // is asked for.
  const DeviceClass device{c.idiom, [&] {
                             ++reads;
                             return identifier;
                           }};
  EXPECT_EQ(isOlderIPad(device), c.older);
  if (c.idiom != DeviceIdiom::Pad) {
    EXPECT_EQ(reads, 0);  // only a tablet's identifier is read
  }
}

// The comma is part of the prefix: "iPad50,1" must not pass as an iPad5, and "iPad7" without a
// comma doesn't match. The comparison also minds upper and lower case.
INSTANTIATE_TEST_SUITE_P(
    Models, OlderIPadTest,
    ::testing::Values(OlderPadCase{"Pad7", DeviceIdiom::Pad, "iPad7,5", true},
                      OlderPadCase{"Pad6", DeviceIdiom::Pad, "iPad6,11", true},
                      OlderPadCase{"Pad5", DeviceIdiom::Pad, "iPad5,3", true},
                      OlderPadCase{"Pad8", DeviceIdiom::Pad, "iPad8,1", false},
                      OlderPadCase{"Pad50", DeviceIdiom::Pad, "iPad50,1", false},
                      OlderPadCase{"NoComma", DeviceIdiom::Pad, "iPad7", false},
                      OlderPadCase{"LowerCase", DeviceIdiom::Pad, "ipad7,5", false},
                      OlderPadCase{"EmptyIdentifier", DeviceIdiom::Pad, "", false},
                      OlderPadCase{"PhoneWithPadIdentifier", DeviceIdiom::Phone, "iPad7,5", false},
                      OlderPadCase{"DesktopWithPadIdentifier", DeviceIdiom::Unspecified, "iPad6,3",
                                   false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeviceModel, MachineFieldSkipsZeroBytesInsteadOfStopping) {
  const char field[] = {'i', 'P', 'a', 'd', '\0', '7', ',', '5', '\0', '\0'};
  // The size is passed along because the field has a zero byte after "iPad", where reading it as a
  // C string would stop. Skipping the zeros joins both parts to "iPad7,5".
  EXPECT_EQ(machineIdentifierFromField(QByteArrayView(field, sizeof field)), "iPad7,5");
  const char empty[8] = {};
  EXPECT_EQ(machineIdentifierFromField(QByteArrayView(empty, sizeof empty)), "");
}

TEST(DeviceModel, ThisMachineIsTheKernelsMachineNameAndNeverAnOlderIPad) {
  struct utsname info {};
  // Stops the test on failure, since the fields compared below would then hold nothing useful.
  ASSERT_EQ(uname(&info), 0);
  EXPECT_EQ(deviceModelIdentifier(), QString::fromLatin1(info.machine));
  EXPECT_FALSE(isOlderIPad(DeviceClass::current()));
}

}  // namespace
}  // namespace ostrel
