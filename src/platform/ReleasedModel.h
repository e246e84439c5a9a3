#pragma once

#include <QObject>
#include <memory>

namespace ostrel {

// A presented screen's model on its way out. It is taken from its owner before the close is
// announced, so that the owner reads null meanwhile, and its deletion is posted only when this
// goes, after the announcement: the screen's Loader posts the screen's own deletion while the
// announcement runs, so the screen goes first and none of its bindings reads a model already
// deleted (a model deleted first left its screen reading null until the screen went).
class ReleasedModel {
public:
  ReleasedModel() = default;
  template <typename Model>
  explicit ReleasedModel(std::unique_ptr<Model>& owner) : model_(owner.release()) {}
  ReleasedModel(ReleasedModel&&) noexcept = default;
  ReleasedModel& operator=(ReleasedModel&& other) noexcept {
    postDeletion();
    model_ = std::move(other.model_);
    return *this;
  }
  ReleasedModel(const ReleasedModel&) = delete;
  ReleasedModel& operator=(const ReleasedModel&) = delete;
  ~ReleasedModel() { postDeletion(); }

private:
  void postDeletion() {
    if (model_) model_.release()->deleteLater();
  }

  std::unique_ptr<QObject> model_;
};

}  // namespace ostrel
