#pragma once

// The username setup's texts and rules, in one place. Its settings keys and keychain account are
// the game client's (net/GameClientKeys.h).

#include <QLatin1StringView>

namespace ostrel {

namespace UsernameSetupText {
inline constexpr QLatin1StringView title{"Choose a Username"};
inline constexpr QLatin1StringView subtitle{
    "This is used for trading and games. Must be 5+ characters."};
inline constexpr QLatin1StringView placeholder{"Username (5+ chars)"};
inline constexpr QLatin1StringView save{"Save Username"};
inline constexpr QLatin1StringView saving{"Saving..."};
inline constexpr QLatin1StringView tooShort{"Username must be at least 5 characters."};
inline constexpr QLatin1StringView disallowedCharacters{
    "Use letters, numbers, or underscore only."};
inline constexpr QLatin1StringView profane{"Please choose a different username."};
}  // namespace UsernameSetupText

// The shortest username, in user-perceived characters; there is no upper limit.
inline constexpr int kUsernameMinimumLength = 5;

}  // namespace ostrel
