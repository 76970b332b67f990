#pragma once
// At start, after the command line's files are open: the unsaved texts
// that programs which ended without closing their windows left behind are
// offered in the recovery dialog, and the user's choices carried out.
// Nothing is shown when there are none.

namespace kestrel {

class TMainApp;

void OfferRecoveryFiles(TMainApp& app);

} // namespace kestrel
