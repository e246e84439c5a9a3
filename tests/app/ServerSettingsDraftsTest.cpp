/*
 * Checks how the root view's model fills its server drafts and writes them to the settings as
 * overrides. A test prepares the stored mode, overrides and drafts, then has the model appear,
 * start, load or apply, and reads back the settings, the drafts or both. That preparation must
 * come first, because the call is what chooses between draft, stored override and preset. The
 * expected production values follow the host names in the fixture's configuration.
 */
#include <gtest/gtest.h>

#include "RootViewFixture.h"
#include "app/ServerSettingsKeys.h"

namespace ostrel::testing {
namespace {

using Drafts = ServerSettingsDrafts;

class ServerDraftsTest : public RootViewFixture {
protected:
  void setMode(const char* mode) {
    settings_.setValue(QString(ServerSettingsKeys::serverMode), QString::fromLatin1(mode));
  }
  // An index is service times four plus field, with the services in the order game, trading,
  // market and the fields host simulator, host device, authority simulator, authority device.
  // Market's device authority is 2 * 4 + 3 = 11.
  std::optional<QString> stored(std::size_t index) {
    return settings_.stringValue(QString(ServerSettingsKeys::launchResetKeys[index]));
  }
  // The twelve overrides as stored, "-" for an absent one.
  std::vector<QString> storedOverrides() {
    std::vector<QString> values;
    for (std::size_t i = 0; i < ServerSettingsKeys::draftedOverrideCount; ++i) {
      // The dash keeps an absent key apart from an empty value, which the LAN preset does store.
      values.push_back(stored(i).value_or("-"));
    }
    return values;
  }
  static std::vector<QString> production() {
    std::vector<QString> values;
    for (const char* service : {"game", "trading", "market"}) {
      const QString host = QString::fromLatin1(service) + ".example.test";
      // Each service adds its host with the port twice, then the bare host twice, in the key order
      // that stored() uses.
      values.insert(values.end(), {host + ":443", host + ":443", host, host});
    }
    return values;
  }
};

TEST_F(ServerDraftsTest, FirstAppearanceInProductionWritesTheProductionServers) {
  model().setErrorMessage(QString("old"));
  model().handleAppear();
  EXPECT_EQ(storedOverrides(), production());
  EXPECT_EQ(std::vector<QString>(model().serverDrafts().values.begin(),
                                 model().serverDrafts().values.end()),
            production());
  EXPECT_FALSE(model().errorMessage());
  // The games server has no draft: its overrides are never written here.
  EXPECT_FALSE(settings_.contains("games_grpc_host_override_device"));
}

TEST_F(ServerDraftsTest, ProductionOverwritesDraftsAndStoredOverrides) {
  settings_.setValue("grpc_host_override_device", "elsewhere:1");
  Drafts drafts;
  // A filled draft does not hold in production mode: its field and the override stored above both
  // end up with the production values.
  drafts.at(Drafts::Trading, Drafts::HostSimulator) = "custom:2";
  model().setServerDrafts(drafts);
  model().handleAppear();
  EXPECT_EQ(storedOverrides(), production());
}

TEST_F(ServerDraftsTest, EmptyDraftsTakeTheStoredOverridesWhenSomeAreSet) {
  setMode("lan");
  settings_.setValue("grpc_host_override_device", "stored:1");
  settings_.setValue("market_grpc_authority_override_simulator", "stored-market");
  Drafts drafts;
  drafts.at(Drafts::Game, Drafts::HostDevice) = "draft:9";
  drafts.at(Drafts::Trading, Drafts::AuthorityDevice) = "draft-trading";
  model().setServerDrafts(drafts);
  model().handleAppear();  // not production: nothing is written
  const Drafts& loaded = model().serverDrafts();
  // A filled draft wins over the stored value of the same field, here "draft:9" over "stored:1",
  // while an empty one is filled from the settings.
  EXPECT_EQ(loaded.at(Drafts::Game, Drafts::HostDevice), "draft:9");
  EXPECT_EQ(loaded.at(Drafts::Trading, Drafts::AuthorityDevice), "draft-trading");
  EXPECT_EQ(loaded.at(Drafts::Market, Drafts::AuthoritySimulator), "stored-market");
  EXPECT_EQ(loaded.at(Drafts::Game, Drafts::HostSimulator), "");
  EXPECT_EQ(stored(1), "stored:1");
  EXPECT_FALSE(stored(0));
}

TEST_F(ServerDraftsTest, LanPresetSetsTheDeviceDraftsOnTheLanHost) {
  struct Case {
    const char* name;
    std::optional<QString> storedHost;
    QString host;
  };
  const Case cases[] = {
      {"stored host, trimmed", QString(" 10.1.2.3 \n"), "10.1.2.3"},
      {"blank host takes the default", QString("  "), "10.0.0.7"},
      {"no setting takes the default", std::nullopt, "10.0.0.7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setMode("lan");
    if (c.storedHost) {
      settings_.setValue(QString(ServerSettingsKeys::lanServerHost), *c.storedHost);
    } else {
      settings_.remove(QString(ServerSettingsKeys::lanServerHost));
    }
    // The cases share one settings store, and the previous round's handleAppear() wrote overrides.
    // Left in place, they would be loaded into the empty drafts and the preset would not be
    // reached.
    for (std::size_t i = 0; i < ServerSettingsKeys::draftedOverrideCount; ++i) {
      settings_.remove(QString(ServerSettingsKeys::launchResetKeys[i]));
    }
    model().setServerDrafts({});
    model().handleAppear();  // all drafts empty: the mode's preset
    const QString& h = c.host;
    EXPECT_EQ(storedOverrides(), (std::vector<QString>{"", h + ":50051", "", h,  //
                                                       "", h + ":50061", "", h,  //
                                                       "", h + ":50071", "", h}));
  }
}

TEST_F(ServerDraftsTest, SettingsAreWrittenTrimmed) {
  setMode("lan");
  Drafts drafts;
  drafts.at(Drafts::Game, Drafts::HostDevice) = "  lan-box:50051\n";
  drafts.at(Drafts::Market, Drafts::AuthorityDevice) = "\tlan-box ";
  model().setServerDrafts(drafts);
  model().applyServerSettings();
  EXPECT_EQ(stored(1), "lan-box:50051");
  EXPECT_EQ(stored(11), "lan-box");
  // The trimmed text goes back into the draft too, so the field and the setting agree.
  EXPECT_EQ(model().serverDrafts().at(Drafts::Game, Drafts::HostDevice), "lan-box:50051");
}

TEST_F(ServerDraftsTest, TheEmailFieldStartsWithTheStoredAccountName) {
  settings_.setValue(QString(GameSettingsKey::authUsername), "keeper@mail.test");
  model().start();
  EXPECT_EQ(model().usernameDraft(), "keeper@mail.test");
  // The restore that follows removes the overrides written at appearance.
  EXPECT_FALSE(stored(0));
  // The stored account name filled the field at the start, but another load does not replace text
  // that is already there.
  model().setUsernameDraft("typed@mail.test");
  model().loadServerDrafts();
  EXPECT_EQ(model().usernameDraft(), "typed@mail.test");
}

}  // namespace
}  // namespace ostrel::testing
