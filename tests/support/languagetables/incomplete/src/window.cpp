// A caption whose key the English table lacks shows its default, here the raw key; a key the
// table has, and a key no table carries on purpose, pass.
QString iap() { return flashwrightText("IAPSet", QStringLiteral("IAPSet")); }
QString language() { return flashwrightText("Language", QStringLiteral("Language:")); }
QString notice() { return flashwrightText("Tips1", QStringLiteral("Allow accessories")); }
