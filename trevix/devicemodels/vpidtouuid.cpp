/*
 * Translates between USB id pairs and model keys. A lookup by ids goes through the table first,
 * then the two special pairs, then the attached simulated devices, and ends with an empty string
 * when none of them answers. The first two steps accept a model only if the edition supports its
 * display name; the last one leaves that check out.
 */
#include "vpidtouuid.h"

#include "common/utilities.h"
#include "devicemodels/catalogueservices.h"
#include "devicemodels/modeldisplaynames.h"
#include "devicemodels/modeltables.h"
#include "kxlibrary/kxsimulateddevice.h"

namespace {

bool editionSupportsModel(const QString &modelKey)
{
    return CatalogueServices::isSupportedDisplayName(ModelDisplayNames::displayName(modelKey));
}

} // namespace

// Built on first use and kept for the whole run, so the returned reference stays valid and later
// calls cost nothing.
const QList<VpidEntry> &VpidToUUID::datasheet()
{
    static const QList<VpidEntry> table = [] {
        int count = 0;
        const ModelTables::VidPidRow *rows = ModelTables::vidPidRows(&count);
        QList<VpidEntry> entries;
        entries.reserve(count);
        for (int i = 0; i < count; ++i)
            entries.append({QString::fromUtf8(rows[i].key), rows[i].vid, rows[i].pid});
        return entries;
    }();
    return table;
}

QString VpidToUUID::getDeviceUUIDByVpid(quint32 vid, quint32 pid)
{
    // Row order decides: among rows with the same ids, the first one the edition supports wins.
    for (const VpidEntry &entry : datasheet()) {
        if (entry.vid == vid && entry.pid == pid && editionSupportsModel(entry.uuid))
            return entry.uuid;
    }
    if (const QString special = specialVpidProcess(vid, pid); !special.isEmpty())
        return special;
    // A simulated device is there to try its model's view, whatever this edition connects:
    // ids this edition leaves unknown name the model it was attached as.
    for (const auto &device : KXSimulatedDeviceHub::instance().devices()) {
        const KXSimulatedDeviceModel &model = device->model();
        if (quint32(model.vendorId) != vid || quint32(model.productId) != pid || model.modelKey.isEmpty())
            continue;
        // The simulated model's key counts only if a table row holds that key with the same ids.
        for (const VpidEntry &entry : datasheet()) {
            if (entry.uuid == model.modelKey && entry.vid == vid && entry.pid == pid)
                return entry.uuid;
        }
    }
    return QString();
}

// Takes the first row with this key and does not ask the edition; {0, 0} means the key has no row.
QPair<quint32, quint32> VpidToUUID::getDeviceVpidByUUID(const QString &modelKey)
{
    for (const VpidEntry &entry : datasheet()) {
        if (entry.uuid == modelKey)
            return {entry.vid, entry.pid};
    }
    return {0, 0};
}

QString VpidToUUID::specialVpidProcess(quint32 vid, quint32 pid)
{
    QString candidate;
    if (vid == 0x5548 && pid == 0x1025) {
        const QString edition = CatalogueServices::editionId();
        candidate = (edition == QLatin1String("QARNDovrin") || edition == QLatin1String("CORVASH"))
            ? QStringLiteral("QARNVarnokPro")
            : QStringLiteral("VarnokProUS");
    } else if (vid == 0x0B00 && pid == 0x1001) {
        // The flag is read at each call, so a changed setting takes effect at the next lookup.
        const bool newerFirmware = Utilities::settingsValue(QStringLiteral("greaterThanV2"), false).toBool();
        candidate = newerFirmware ? QStringLiteral("VENTIK-TWOV25") : QStringLiteral("VENTIK-TWO");
    } else {
        return {};
    }
    return editionSupportsModel(candidate) ? candidate : QString();
}
