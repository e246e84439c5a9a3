/*
 * Supplies QML text for an object that the pack opener's screen can read and call in place of its
 * C++ model. The including test puts the text inside a document whose `root` has the three packs,
 * because the bindings look them up by name. A test then sets plain properties to reach a state
 * and reads `calls` to see what the screen asked for.
 */
#pragma once

#include <QByteArray>

namespace ostrel::testing {

// QML of a stand-in for the pack opener's model (id `stub`): what the screen reads of it, with
// the packs `root.gold`, `root.plain` and `root.toty` of the including test. Its actions record
// their calls in `calls` ("selectPack:gold", "watchRewardAd:true", ...).
inline QByteArray packOpenerModelStub() {
  // `record` assigns a new array instead of pushing into the old one, because a QML `var` property
  // signals a change on assignment alone. The actions do not simulate their effects, except that
  // `dismissRewardPrompt` also clears its flag. `hideQuantity` is a binding, so it follows
  // `packTab` until a test assigns it directly.
  return R"(QtObject {
  id: stub
  property real coins: 12340
  property string subtitle: 'Balance 12,340'
  property string coinsText: '12,340'
  property string coinsShortText: '12,340'
  property string packTab: 'PACKS'
  property var sections: [{id: 'base', title: 'BASE PACKS', packs: [root.gold, root.plain]},
                          {id: 'special', title: 'SPECIALS', packs: [root.toty]}]
  property var displayedPack: root.gold
  property var selectedPack: root.gold
  property color accentColor: Qt.rgba(0.94, 0.76, 0.23, 1)
  property string packInfoDescription: root.gold.description
  property real selectedPackPrice: 750
  property int selectedOpenQuantity: 1
  property real panelPrice: 750
  property string priceLabel: '750'
  property string cardsText: '9'
  property bool isDisabled: false
  property bool hideQuantity: packTab !== 'PACKS'
  property var oddsSummary: ({hasSummary: true, mode: 'color', line1: 'At least one TOTY: 14.3%', line2: 'GOLD: 70.0% per card'})
  property bool showPackInfo: false
  property bool showOdds: false
  property string errorMessage: ''
  property bool hasErrorMessage: false
  property bool isOpening: false
  property bool isRequestInFlight: false
  property real packLoadProgress: 0
  property string packLoadLabel: 'Preparing pack...'
  property bool showRewardPrompt: false
  property string rewardPromptMessage: 'Watch an ad to get 40,000 and open this pack?'
  property bool isRewarding: false
  property bool showResults: false
  property bool showCinematic: false
  property bool showNinetyPlusVideo: false
  property bool showPlayerPick: false
  property QtObject resultsViewModel: null
  property QtObject cinematicViewModel: null
  property QtObject videoViewModel: null
  property QtObject pickViewModel: null
  property var texts: ({title: 'Pack Opener', rewardPromptTitle: 'Not enough coins',
                        watchAd: 'Watch Ad', cancel: 'Cancel', loadingReward: 'Loading reward...'})
  property var calls: []
  function record(call) { calls = calls.concat([call]) }
  function appear() { record('appear') }
  function disappear() { record('disappear') }
  function close() { record('close') }
  function selectPack(id) { record('selectPack:' + id) }
  function openSelectedPack() { record('openSelectedPack') }
  function watchRewardAd(autoOpen) { record('watchRewardAd:' + autoOpen) }
  function dismissRewardPrompt() { record('dismissRewardPrompt'); showRewardPrompt = false }
})";
}

}  // namespace ostrel::testing
