#pragma once
// Headers are read too.
inline const char *kHeaderPicture = ":/images/header.png";
