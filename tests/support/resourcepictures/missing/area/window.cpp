// Names one provided picture, one nobody provides, and one in a style sheet.
const char *apply = ":/images/apply.png";
const char *absent = ":/images/absent.png";
const char *sheet = "QPushButton{border-image:url(:/images/absent_969696.png);}";
