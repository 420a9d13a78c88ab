// The app-rating plug-in: a static facade over the prompt the host supplies. Calls are journaled
// ({"kind":"rating","op":"init"|"show"}). Until the host installs its prompt with use(), the null
// prompt serves them (it never shows).
#pragma once

#include <memory>
#include <string>

namespace plugin {

class RatingPrompt {
  public:
    virtual ~RatingPrompt() = default;
    // config: the prompt's settings as the host build gives them; null for its defaults.
    virtual void init(const char* config) = 0;
    // Asks for the prompt; force = now, whatever the prompt's own rules say.
    virtual void show(bool force) = 0;
};

class Rating {
  public:
    static void init(const char* config = nullptr);
    static void show(bool force);

    // The prompt that serves the calls from now on (null: the null prompt).
    static void use(std::unique_ptr<RatingPrompt> prompt);
    static RatingPrompt& prompt();
};

}  // namespace plugin
