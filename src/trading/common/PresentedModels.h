#pragma once

#include <memory>

namespace ostrel {

// A presented screen's model goes once its view has let go of it.
template <typename Model>
void releaseLater(std::unique_ptr<Model>& model) {
  if (model) model.release()->deleteLater();
}

// Shows or hides one presented screen: sets `flag`, then makes its model with `make` when shown
// or releases it when hidden. False, doing nothing, when `flag` already was `shown`.
template <typename Model, typename Make>
bool presentModel(bool& flag, bool shown, std::unique_ptr<Model>& model, Make make) {
  if (flag == shown) return false;
  flag = shown;
  if (shown) {
    model = make();
  } else {
    releaseLater(model);
  }
  return true;
}

}  // namespace ostrel
