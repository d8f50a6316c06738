// A caption whose key the English table lacks: English users would read the default.
QString caption() { return LanguageUtilities::text("LongPress", "长按"); }
