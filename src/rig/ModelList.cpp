#include "ModelList.h"

#include <hamlib/rig.h>

#include "base/Ini.h"

namespace olvane {

namespace {
int addModel(const rig_caps* caps, rig_ptr_t data) {
    static_cast<ModelList*>(data)->Add(QString::fromLatin1(caps->mfg_name),
                                       QString::fromLatin1(caps->model_name),
                                       static_cast<int>(caps->rig_model));
    return -1;  // never stop early
}

int findBackend(const rig_caps* caps, rig_ptr_t data) {
    int& backend = *static_cast<int*>(data);
    if (static_cast<int>(RIG_BACKEND_NUM(caps->rig_model)) != backend) return 1;
    backend = -1;  // found: stop
    return 0;
}

// Whether one of the backend's models is registered already, that is, the backend is loaded.
bool backendLoaded(int model) {
    int backend = RIG_BACKEND_NUM(model);
    rig_list_foreach(findBackend, &backend);
    return backend == -1;
}
}  // namespace

bool ModelList::Known(int model) {
    if (model <= 0) return false;
    if (rig_get_caps(model)) return true;
    // Loading a backend that is loaded already makes hamlib end the program ("Hash collision"):
    // a model missing from a loaded backend is simply unknown.
    if (backendLoaded(model)) return false;
    return rig_check_backend(model) == RIG_OK && rig_get_caps(model) != nullptr;
}

void ModelList::Build() {
    entries_.clear();
    // hamlib registers every backend again at each call, keeping the earlier registrations.
    static const bool loaded = (rig_load_all_backends(), true);
    (void)loaded;
    rig_list_foreach(addModel, this);
}

void ModelList::Add(const QString& manufacturer, const QString& name, int model) {
    if (entries_.size() >= kCapacity) return;
    QString shown = manufacturer;
    // The Dummy rig sorts to the top of the sorted lists.
    if (manufacturer.compare(QLatin1String("HamLib"), Qt::CaseInsensitive) == 0 &&
        name.compare(QLatin1String("Dummy"), Qt::CaseInsensitive) == 0)
        shown = QStringLiteral(" -- ");
    entries_.append(
        {QStringLiteral("%1 %2 -> %3").arg(shown, name).arg(model), model, manufacturer, name});
}

QStringList ModelList::RtxList() const {
    QStringList list;
    for (const ModelEntry& e : entries_)
        if (!e.text.isEmpty()) list << e.text;
    return list;
}

const ModelEntry* ModelList::Find(int model) const {
    for (const ModelEntry& e : entries_)
        if (e.model == model) return &e;
    return nullptr;
}

int ModelList::ModelOfText(const QString& text) {
    const qsizetype arrow = text.lastIndexOf(QLatin1String("-> "));
    if (arrow < 0) return -1;
    bool ok = false;
    const int model = text.mid(arrow + 3).trimmed().toInt(&ok);
    return ok ? model : -1;
}

int ModelList::ModelFromSetting(int stored, CIni& ini) {
    if (stored == -1) return -1;
    if (Known(stored)) return stored;
    const QString digits = QString::number(stored);
    bool ok = false;
    const int older = (digits.left(1) + QLatin1Char('0') + digits.mid(1)).toInt(&ok);
    if (!ok || !Known(older)) return -1;
    ini.WriteInt(QStringLiteral("Setup"), QStringLiteral("RTX"), older);
    return older;
}

}  // namespace olvane
