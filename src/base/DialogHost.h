#pragma once
// Runs the program's dialogs by the type of their core model. The window layer registers how
// each dialog is shown; tests register their own answers. The core only says "run this dialog
// on this model" and gets the dialog's result back.

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "EventWait.h"

namespace olvane {

// What a dialog's run ends with (the values of QDialog::DialogCode).
enum DialogResult { kDialogRejected = 0, kDialogAccepted = 1 };

class DialogHost {
public:
    template <class Model>
    void On(std::function<int(Model&)> handler) {
        handlers_[std::type_index(typeid(Model))] =
            std::make_shared<Holder<Model>>(std::move(handler));
    }

    template <class Model>
    bool Has() const {
        return handlers_.count(std::type_index(typeid(Model))) > 0;
    }

    // The handler's result, or fallback when no window is registered for this dialog.
    template <class Model>
    int Run(Model& model, int fallback) {
        auto it = handlers_.find(std::type_index(typeid(Model)));
        if (it == handlers_.end()) return fallback;
        auto holder = std::static_pointer_cast<Holder<Model>>(it->second);
        NestedWait nested(NestedWait::kPerson);  // a modal dialog runs its own event loop
        return holder->handler(model);
    }

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <class Model>
    struct Holder : HolderBase {
        explicit Holder(std::function<int(Model&)> h) : handler(std::move(h)) {}
        std::function<int(Model&)> handler;
    };
    std::unordered_map<std::type_index, std::shared_ptr<HolderBase>> handlers_;
};

}  // namespace olvane
