/*
 * Gives the individually handled model keys one spelling each, as compile-time character arrays
 * that code including this header can share. An identifier cannot carry brackets, hyphens, blanks
 * or underscores faithfully, so the quoted text is the key and the identifier is only a handle for
 * it.
 */
#pragma once

// The model keys the program names one by one, where a single model behaves in a way of its
// own. Keys are compared whole and exactly: two end with a blank, one holds an en dash.
// Sets of models are the record's lists (devicemodelrecord.h), not rows of names here.
namespace ModelKeys {

// These are char arrays, so == between two of them would compare addresses; one side has to be a
// string class such as QString. Being inline, each constant is a single object across the whole
// program.
inline constexpr char BexmoorHOME[] = "Bexmoor_HOME";
inline constexpr char Bonsk[] = "Bonsk";
// A different key from VelkorBrodvak below, whose text has a first word and a blank before
// Brodvak.
inline constexpr char Brodvak[] = "Brodvak";
inline constexpr char Estovar[] = "Estovar";
inline constexpr char Fivrel[] = "Fivrel";
inline constexpr char Gaddon[] = "Gaddon";
inline constexpr char GorrowV3[] = "GorrowV3";
inline constexpr char Gravlo[] = "Gravlo";
inline constexpr char Grelp[] = "Grelp";
inline constexpr char GryndelUrmask[] = "GryndelUrmask";
inline constexpr char Halvu[] = "Halvu";
inline constexpr char HalvuD[] = "HalvuD";
// The hyphen belongs to the key, while HalvuD has none.
inline constexpr char HalvuPro[] = "Halvu-Pro";
inline constexpr char Jorsk[] = "Jorsk";
inline constexpr char KilvaroUlvaro[] = "KilvaroUlvaro";
inline constexpr char Kolsvar[] = "Kolsvar";
inline constexpr char MarrowenClovanG[] = "MarrowenClovanG";
inline constexpr char Mollun[] = "Mollun";
inline constexpr char Nevrok[] = "Nevrok";
inline constexpr char Obbern[] = "Obbern";
inline constexpr char OrvoDresk[] = "Orvo-Dresk";
inline constexpr char OrvoHadrixDialpod[] = "Orvo-Hadrix-Dialpod";
inline constexpr char OrvoLorva[] = "Orvo-Lorva";
inline constexpr char OrvoLorvaE[] = "Orvo-LorvaE";
inline constexpr char OrvoTebbin[] = "Orvo-Tebbin";
inline constexpr char OrvoTebbinE[] = "Orvo-TebbinE";
// The blank before the closing quote is part of the key. Trimming it would turn this into
// OrvoTebbinE, another constant with its own list entries.
inline constexpr char OrvoTebbinEWithBlank[] = "Orvo-TebbinE ";
// Same rule as above: eleven characters plus one blank, against eleven for OrvoTebbin. Input that
// is trimmed before comparing can never match it.
inline constexpr char OrvoTebbinWithBlank[] = "Orvo-Tebbin ";
inline constexpr char OstrelS1[] = "OstrelS1";
inline constexpr char Ostrun[] = "Ostrun";
inline constexpr char Pascol[] = "Pascol";
inline constexpr char PELTRINTMIvrel[] = "PELTRIN_TM_Ivrel";
inline constexpr char Pimora[] = "Pimora";
inline constexpr char PirrelV25[] = "PirrelV25";
inline constexpr char QARNFendol[] = "QARNFendol";
inline constexpr char QARNLorva[] = "QARNLorva";
inline constexpr char QARNTebbin[] = "QARNTebbin";
inline constexpr char QARNVarnokPro[] = "QARNVarnokPro";
inline constexpr char QerranPirrelV25[] = "QerranPirrelV25";
inline constexpr char RudvekTebbin[] = "RudvekTebbin";
inline constexpr char RudvekTebbinV25[] = "RudvekTebbinV25";
inline constexpr char Sepper[] = "Sepper";
inline constexpr char Skelda[] = "Skelda";
// Differs from Sorvand by the hyphen alone, and the view lists place the two in separate layouts.
inline constexpr char SorDashVand[] = "Sor-vand";
inline constexpr char Sorvand[] = "Sorvand";
// Starts in lower case, as the vontrel keys do; an exact comparison fails if the first letter is
// capitalised.
inline constexpr char SovanePirrel[] = "sovanePirrel";
inline constexpr char Tazmer[] = "Tazmer";
inline constexpr char TazmerE[] = "TazmerE";
inline constexpr char TazmerMiniW[] = "TazmerMiniW";
inline constexpr char Tolvane[] = "Tolvane";
inline constexpr char Zebrun[] = "Zebrun";
inline constexpr char Treggo[] = "Treggo";
// Not a variant spelling of Treggo: the two keys sit in different grid lists.
inline constexpr char TreggoDash1[] = "Treggo-1";
inline constexpr char TrevixFesko[] = "Trevix[Fesko]";
inline constexpr char TrevixKelmot[] = "Trevix[Kelmot]";
inline constexpr char TrevixMundrik[] = "Trevix[Mundrik]";
inline constexpr char TrevixMundrikCHDevice[] = "TrevixMundrikCHDevice";
inline constexpr char TrevixPexley[] = "Trevix-Pexley";
inline constexpr char TrevixVelkor[] = "Trevix[Velkor]";
inline constexpr char TrevixWimbo[] = "Trevix[Wimbo]";
inline constexpr char Ulvaro[] = "Ulvaro";
inline constexpr char VarnokPro[] = "VarnokPro";
inline constexpr char VarnokProEU[] = "VarnokProEU";
inline constexpr char VarnokProNewer[] = "VarnokProNewer";
inline constexpr char VarnokProWUS[] = "VarnokProWUS";
inline constexpr char VelkorBrodvak[] = "Velkor Brodvak";
inline constexpr char VENTIKNEO[] = "VENTIKNEO";
inline constexpr char VENTIKPRO[] = "VENTIKPRO";
inline constexpr char VENTIKTWO[] = "VENTIK-TWO";
inline constexpr char VENTIKTWOV25[] = "VENTIK-TWOV25";
inline constexpr char VirtualTrevix[] = "VirtualTrevix";
inline constexpr char Vollek[] = "Vollek";
inline constexpr char VontrelLorva[] = "vontrelLorva";
inline constexpr char VontrelLorvaE[] = "vontrelLorvaE";
inline constexpr char VontrelLorvaR[] = "vontrelLorvaR";
inline constexpr char WistroLorvaV25[] = "WistroLorvaV25";
inline constexpr char Wolvin[] = "Wolvin";

} // namespace ModelKeys
