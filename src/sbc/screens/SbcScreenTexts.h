/*
 * Holds the fixed strings of the SBC screens as compile-time constants: first the pieces of
 * settings keys and file names, then the labels and messages. The key pieces act as a storage
 * format: drafts are found again by them, so changing one puts what was saved earlier out of
 * reach. Several texts are fragments to be joined to others and carry the spaces this needs at
 * their start or end.
 */
#pragma once

#include <QLatin1StringView>

// The settings keys and user-visible texts of the SBC screens, exactly as the player reads them.
namespace ostrel::SbcScreenKeys {

// Followed by the set id, "::", the squad id, "::" and the per-user part of the signed-in account.
inline constexpr QLatin1StringView squadDraftPrefix{"sbc_squad_draft_v1::"};
// Used both to build a draft key and to recognise its user part: removeSquadDraftsOf looks for
// keys that end in this text plus the user part. A draft key reads "sbc_squad_draft_v1::", set,
// "::", squad, "::", user part.
inline constexpr QLatin1StringView separator{"::"};

// The history of cards won in SBCs: prefix + the per-user part of "current_username" + suffix.
inline constexpr QLatin1StringView rewardCardsFilePrefix{"sbc_reward_cards_"};
inline constexpr QLatin1StringView rewardCardsFileSuffix{".json"};
inline constexpr QLatin1StringView rewardCardsQueue{"sbc_reward_cards.cache"};

}  // namespace ostrel::SbcScreenKeys

namespace ostrel::SbcScreenText {

inline constexpr QLatin1StringView duplicatePlayer{"That player is already in this SBC squad."};
inline constexpr QLatin1StringView autoBuilt{"Auto-built squad."};
inline constexpr QLatin1StringView draftReset{"Draft reset."};
inline constexpr QLatin1StringView submissionFailed{"SBC failed."};
// Has no trailing space: sbcCompletionToastText adds one before the gains, while setCompleted and
// checkPacks start with their own.
inline constexpr QLatin1StringView completePrefix{"SBC complete!"};
// Follows a signed number directly, as in "+500 coins", so the leading space must stay. The same
// goes for completeXp.
inline constexpr QLatin1StringView completeCoins{" coins"};
inline constexpr QLatin1StringView completeXp{" XP"};
inline constexpr QLatin1StringView setCompleted{" Set completed!"};
inline constexpr QLatin1StringView checkPacks{" Check your packs!"};
inline constexpr QLatin1StringView playersChip{"Players"};
inline constexpr QLatin1StringView ratingChip{"Rating"};
inline constexpr QLatin1StringView chemistryChip{"Chemistry"};
inline constexpr QLatin1StringView autoButton{"Auto"};
inline constexpr QLatin1StringView building{"Building"};
inline constexpr QLatin1StringView resetButton{"Reset"};
inline constexpr QLatin1StringView challengeSlots{"Challenge Slots"};
inline constexpr QLatin1StringView tapToReplace{"Tap a slot to replace"};
inline constexpr QLatin1StringView conditionsTitle{"SBC Conditions"};
inline constexpr QLatin1StringView done{"Done"};
// "Complete", "Completed", "COMPLETED" and "COMPLETE" are separate constants in this list;
// rewording one leaves the others as they are.
inline constexpr QLatin1StringView complete{"Complete"};
inline constexpr QLatin1StringView completed{"Completed"};
inline constexpr QLatin1StringView conditions{"Conditions"};
inline constexpr QLatin1StringView noSets{"No SBCs available."};
inline constexpr QLatin1StringView noEligibleCards{"No eligible cards for this slot."};
inline constexpr QLatin1StringView noGameClient{"No game client"};
inline constexpr QLatin1StringView listTitle{"SBCS"};
inline constexpr QLatin1StringView listSubtitle{"Complete squad challenges for rewards"};
inline constexpr QLatin1StringView refresh{"Refresh"};
inline constexpr QLatin1StringView segmentPicker{"SBCs"};
inline constexpr QLatin1StringView expired{"EXPIRED"};
inline constexpr QLatin1StringView tileSubtitleFallback{
    "Complete SBCs to earn this special player reward."};
// After the pack total, also for one pack.
inline constexpr QLatin1StringView packsTag{" Packs"};
inline constexpr QLatin1StringView completedTag{"COMPLETED"};
inline constexpr QLatin1StringView playerSbcTag{"PLAYER SBC"};
inline constexpr QLatin1StringView challengesHeading{"Challenges"};
inline constexpr QLatin1StringView squadsCompleteSuffix{" squads complete"};
// A prefix that ends in a space, to be joined to what comes after it; pickerSelectCards is a whole
// text of its own.
inline constexpr QLatin1StringView pickerSelectPrefix{"Select "};
inline constexpr QLatin1StringView pickerSelectCards{"Select Cards"};
inline constexpr QLatin1StringView pickerSearchPlaceholder{"Search by name or ID"};
inline constexpr QLatin1StringView pickerShownSuffix{" shown"};
inline constexpr QLatin1StringView pickerSortHighest{"Rating: Highest"};
inline constexpr QLatin1StringView pickerSortLowest{"Rating: Lowest"};
inline constexpr QLatin1StringView pickerLoading{"Loading cards..."};
inline constexpr QLatin1StringView pickerEmpty{"No duplicate cards found for this position."};
inline constexpr QLatin1StringView pickerAdd{"ADD"};
inline constexpr QLatin1StringView pickerUsed{"USED"};
// The trailing space separates the label from the value put after it.
inline constexpr QLatin1StringView pickerOwnedPrefix{"Owned: "};
inline constexpr QLatin1StringView completeLabel{"COMPLETE"};
inline constexpr QLatin1StringView completingLabel{"COMPLETING"};
inline constexpr QLatin1StringView conditionsTop{"SBC"};
inline constexpr QLatin1StringView conditionsBottom{"CONDITIONS"};

}  // namespace ostrel::SbcScreenText
