// The file lists' reaction to a volume arriving or going: a list showing the drive list, or a
// folder of a removed drive while it may change folders, shows the drive list anew, and a
// requester waiting for an arrived drive closes. UI thread only.
#include "filelist/navigation/VolumeChangeWin32.h"
#include <dbt.h>
#include "filelist/FileListModuleWin32.h"
#include "filelist/navigation/NavigationRules.h"
#include "filelist/rows/FillListWin32.h"
#include "winlib/WindowLibraryWin32.h"

namespace {

struct VolumeNotice {
    VolumeChange change;
    std::uint32_t unitMask;
};

void ApplyVolumeChange(ControlSlot* slot, void* context)
{
    const auto* notice = static_cast<const VolumeNotice*>(context);
    ControlRecord* record = FileListRecordOf(slot);
    if (!record)
        return;
    const std::int32_t number = slot->number;
    VolumeView view = {record->folder[0] == 0, record->folder[0], record->requesterWindow != 0, record->requestedDrive,
                       (record->flags & NoDirectoryChange) != 0};
    VolumeEffect effect = EffectOfVolumeChange(notice->change, notice->unitMask, view);
    if (effect.closeRequester)   // closing moves the activation: script code may run
        SendMessageA(reinterpret_cast<HWND>(record->requesterWindow), WM_CLOSE, 0, 0);
    slot = FileListSlot(number);
    if (slot && effect.showDriveList)
        FillList(slot, "");
}

}   // namespace

void VolumeChanged(WPARAM event, LPARAM header)
{
    const auto* broadcast = reinterpret_cast<const DEV_BROADCAST_HDR*>(header);
    if (!broadcast || broadcast->dbch_devicetype != DBT_DEVTYP_VOLUME)
        return;
    VolumeNotice notice;
    if (event == DBT_DEVICEARRIVAL)
        notice.change = VolumeChange::Arrival;
    else if (event == DBT_DEVICEREMOVECOMPLETE)
        notice.change = VolumeChange::Removal;
    else
        return;
    notice.unitMask = reinterpret_cast<const DEV_BROADCAST_VOLUME*>(header)->dbcv_unitmask;
    ForEachControl(ApplyVolumeChange, &notice);
}
