// Captions whose keys the English table lacks: English users would read the defaults. The
// key is looked up plain or wrapped; keys the table has, and English defaults, pass.
QString caption() { return LanguageUtilities::text("LongPress", "长按"); }
QString wrapped() { return texts->getTranslation(QStringLiteral("ShortPress"), QStringLiteral("短按")); }
QString latin() { return LanguageUtilities::text(QLatin1String("DoublePress"), QString::fromUtf8("双击")); }
QString known() { return LanguageUtilities::text("Wrapped", "包装"); }
QString english() { return LanguageUtilities::text("NotInTable", "Not in the table"); }
