/*
 * Journals each rating call and hands it to the installed prompt, with a null prompt filling the
 * slot while it is empty.
 */
#include "plugins/Rating.h"

#include <nlohmann/json.hpp>

#include "engine/base/Journal.h"

namespace plugin {
namespace {

// No prompt: nothing is ever shown.
class NullRatingPrompt : public RatingPrompt {
  public:
    void init(const char*) override {}
    void show(bool) override {}
};

std::unique_ptr<RatingPrompt>& current() {
    static std::unique_ptr<RatingPrompt> p;
    if (!p) p = std::make_unique<NullRatingPrompt>();
    return p;
}

}  // namespace

void Rating::init(const char* config) {
    // A null config is journaled as an empty text, but the prompt still receives the null and can
    // tell the two apart.
    eng::Journal::get().write("rating", {{"op", "init"}, {"config", config ? config : ""}});
    current()->init(config);
}

void Rating::show(bool force) {
    eng::Journal::get().write("rating", {{"op", "show"}, {"force", force}});
    current()->show(force);
}

// A null stored here is replaced at the next current().
void Rating::use(std::unique_ptr<RatingPrompt> prompt) { current() = std::move(prompt); }
RatingPrompt& Rating::prompt() { return *current(); }

}  // namespace plugin
