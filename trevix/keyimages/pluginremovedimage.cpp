/*
 * Serves one built-in picture from text compiled into the program. The text accessor wraps the
 * static characters without copying them, and the picture accessor feeds that same text through
 * base64 and image decoding, so both always describe the same picture. Nothing is kept between
 * calls and nothing is written to shared data, so the calls need no particular order and no lock.
 */
#include "keyimages/pluginremovedimage.h"

namespace {

// PNG, 256 x 256 with alpha: a white question mark on a transparent ground.
const char kQuestionMarkPng[] =
    "iVBORw0KGgoAAAANSUhEUgAAAQAAAAEACAYAAABccqhmAAAACXBIWXMAAA7EAAAOxAGVKw4bAAAOK0lEQVR4nO3dffBldV3A8feH"
    "B4MVMYQGhImHJbeakicj2FJMbUBNoUZ5UAt0CE3Kye0vY6YElaVxYhoHRsCHHvCpFh/CSMMpiLDBlGdqDM2Fpd01cg2B5SFl99Mf"
    "59CsC9zf73d/997POee+XzN39p/d/Xzuuffzud9zzvd8vyBJkiRJkiRJkiRJkiRJkiRJkiRJkiRJkiRJkiRJkiRJkiRJkiRJkiRJ"
    "kiRJkiRJkiRJkiRJkiRJkiRJkiRJkiRJkiRJUt9FdQKarszcDTgQOBjYH1ix0wvg0Z1e9wP3AZsj4olZ56zZsQEMRGbuBbwQOKp9"
    "/QxN0R8E7DLmf7sd2ETTDP4NuL193RURW5ebs+rZAHoqMw8EXga8HHgx8AJm93km8E3gy8B1wPURsXlGsTVBNoCeaIfyLwN+jabo"
    "f7I2o6e4m6YZfI6mIXjq0AM2gA5ri/6lwGnA64B9azNatC3AZ4F1wA02g+6yAXRQZv448FvA2TQX7vrsfuAjwBUR8Z/VyeiH2QA6"
    "IjODZoj/28CvMv6Fu67aBlwNXAr8Y0RkcT5SvcyMzPyVzLwt58dt2bxnf4CK+QEUysyXABcBv1idS5EvA+dFxI3VicwrG0CBzFwJ"
    "XAK8ujqXjvgC8I6IWF+dyLwZ2nlmp2Xmrpn5TuAuLP4dvRq4KzN/NzN3rU5mnjgCmJHM/Gngo8Dq6lw67ibg7Ij4enUi88AGMAOZ"
    "+QbgT4E9qnPpiceBt0TEX1YnMnSeAkxRZu6SmRcCn8TiX4o9gE9l5oWZ6Xd0ihwBTElmPgf4OHBydS49dzXwGxHxcHUiQ2QDmILM"
    "3Bf4e5qn8rR8twO/HBHfrU5kaGwAE5aZ+wD/ABxdncvA3Aa8IiIeqE5kSDy/mqDMfC5wLRb/NBwNXNseY02IDWBCMnNv4O+AY6tz"
    "GbBjgS+211c0ATaACWgnr1wFHF+dyxxYDXzaCUOTYQOYjLXAidVJzJETgQurkxgCLwIuU2aeDjhhpcbpEbGuOok+swEsQ2YeQTN1"
    "dcVCf1dT8SiwOiLurE6kr2wAY8rMZwN3AIdX5zLnvgUcGRGPVCfSR14DGN+7sfi74HDgD6uT6CtHAGNoh/63Al6J7oYngGMi4q7q"
    "RPrGEcAStQ+nXIHF3yW7AVf44NDSecCW7hy8399Fq2k+Gy2BpwBLkJnPAu6h2WtP3bMJOCwiflCdSF84AliaU7H4u+wgms9Ii+QI"
    "YJHaJaxvBo6pzmUM/wOsBx5qXw/v8CfAc4C9d/hzb2Al8LyZZ7p8twDHuu/A4tgAFikzTwBuqM5jEbbSLLd9C82diluA+5ZaEG3D"
    "Oxh4EU3TexHNJqR7TTTb6TjBpcY1UZn5uWnvlrFMN2bmm7OZoDStY7BXG+PG0ne6sM9O6xgMjSOARcjmUd8twO7VuezkcZqttj4c"
    "Ed+YZeDMXEVz1f136N56h98H9nMZMU1EZp5a/Iv2dP4mMw/rwLFZmZnXFB+Lp/P66mPTB94FWJxTqhPYwQbglIh4bUTcU51Mu5vP"
    "a2k2NN1QnM6OuvSZdZanAAvIzN2B/wZ+tDoXmlWG3xYRj1Yn8nQycwXNLMlfr84FeADY3zkBozkCWNhL6Ebxnw+c2dXiB2hzOxO4"
    "oDoXYB+auxYawQawsOqVfp6gKfwL+nBvOyIyIs4HzqLJvVL1Z9d5NoCFVa/w+56I+FhxDksWEVcC7y1Oo/qz6zyvAYyQzWSY+4Ef"
    "K0rhVuD4vp7HttdP/oW6Qrw/Ig4oit0LjgBGez51xf8D4M19LX6ANvezaN5Lhf0z8/lFsXvBBjBa5dZeHx7CAhfte/hIYQpuzzaC"
    "DWC0qi/PNuD9RbGn4f0076mCDWAEG8BoLyiKe11EdGlSzbJExL3AdUXhVxXF7QUbwGhVj8NeXRR3mqre0z5FcXvBBjBaVQO4oyju"
    "NFWt3d/HNQ1mxgYwWtWvx7eK4k7TfxTFdQQwgg1gtKpfjyE+xrq1KK4jgBFsAKNVfXkeL4o7TVXvyQYwgg1gtIoJLFsjonoO/TRU"
    "7aPg/g0j2ABG21wQc1NBzFnYuyjuEE+nJsYGMFpFMdoAJqvq2kMv2ABGu6Ug5q0FMWehaj8FG8AINoDRPl8Qc4iTgABeXhT3gaK4"
    "vWADGO0m4LszjLeljTlEVYtzlK+b2GU2gBHaq/EXzzDkxRFR9dDM1GSzevFxReHvLYrbCzaAhX2A2VyY29jGGqJ3UPddcwQwgg1g"
    "Ae1Cl2tmEGpNRDw2gzgzlZkrgbcWpjDEadWatcy8aIqbWKytfn/TkJm7Z+ZXpnjcFrI9m12dpOXJzF0yc90UvqTrMnNwI7HMjMy8"
    "ZArHaym+Xn0cNCDZNIG1E/yCXpgDLH6AzDxvgsdpXH9RfRw0QNnsFbhxGV/MjTngvesy8+0TKd/lO7f6WGigMnNFZr4rM7cs4Qv5"
    "nfbf7Fmd/zRkM+x/z+TreGzlm6d2nfsCLFNm7gqsptmM8hjgoPYFze3DTTTTe68GbhrifX6AzHwW8CGaZcC74K6IOKI6CWnwMvPw"
    "zPxa7Y/9U7yv+rj0wSAvQGl2MvM0mhHOz1XnspO/qk6gD2wAGktm7pmZl9MUWtfutd84hE1VZmG36gTUP5n5U8A64IXVuTyDD1Yn"
    "0BdeBNSSZOaZwGXAiupcnsG3gUMj4vvVifSBIwAtSmauAC4F3lKdywLWWvyL5whAC2qH/FcBP1udywLuA1ZFxP9WJ9IXXgTUSJn5"
    "JuBmul/8ABdY/EvjCEBPK5vZih8AzqnOZZFuB44d6JLqU+M1AD1FZq6iucp/ZHUui5TA2yz+pfMUQD+kndhzM/0pfoDLIuKr1Un0"
    "kacAAv7/mYY/Bt5ZncsS3QscFREPVifSR54CiMzcA7gSOLU6lyXaBrzR4h+fDWDOZeZzgb8Gfqk4lXG8OyKGuoz6THgKMMcy80Dg"
    "i0AfH5v9BHBmRGyvTqTPbABzKjMPAW4ADqnOZQzXAic742/5bABzKDP3A/4ZWFWdyxi+CrwiItzzbwJsAHMmM/cCrgOOrc5lDHcD"
    "L46ILdWJDIXzAOZINst2fYZ+Fv8G4CSLf7JsAHMim+XH/4y6TTqX4w5gdURsqE5kaGwA8+P3gTdWJzGG64GXRsS3qxMZIq8BzIHM"
    "/AXgn4Bdq3NZonU0t/p8wm9KHAEMXDvR55P0r/j/BHiDxT9dzgQcvovo173+h4GzI+Kq6kTmgacAA5aZxwE30Z/P+XbgtIj4ZnUi"
    "88JTgIHKzN2Ay+lP8V9Bc6Xf4p8hTwGG6yzgqOokFuER4JyI+FR1IvOoL78OWoLM/BHgG8DB1bks4F+BUyPi36sTmVeeAgzTW+l+"
    "8X8UOM7ir+UIYGDa6b4bgAOqc3kGjwDnRsSV1YnIawBD9Dq6W/x30lzlv7s6ETU8BRiec6sTeAaXAcdb/N3iKcCAZOYRNA/OdMlD"
    "wG86saebPAUYltOrE9jJ14AzImJ9dSJ6ep4CDMvJ1Qns4M9pFu+w+KVpy8yV2R3nZ6anlz3gKcBwvKo6gdbbI+Ly6iS0OJ4CDMdx"
    "1QkA51n8/WIDGI6fL45/CfBHxTloiTxPG4BsFv34XmEKNwEnuDtv/zgCGIbKp/62Am+y+PvJBjAMP1EY+0MRcU9hfC2DDWAYDiuK"
    "ux24tCi2JsAGMAyHFsX9ir/+/WYDGIZDi+J+qSiuJsQGMAzPK4p7fVFcTYgNYBj2Koq7qSiuJsQGMAxVDeChoriaEBvAMNgANBYb"
    "wDBUbJ+11W27+s8GMAybC2J6/j8ANoBhqChGG8AA2ACG4ZaCmLcWxNSE2QCG4fMFMa8uiKkJ83HgAchmI9D/AvadUcgtwAERsW1G"
    "8TQljgAGoH0U9+IZhrzY4h8GRwADkZkraDYEPWjKoTYCqyLisSnH0Qw4AhiIiHgUWDODUGssfqmjMvOiKS73vbb6/UkaITN3ycx1"
    "Uyj+dZnpiFHqurYJrJ1g8V9o8Us9k5mnZubGZRT+xsx8ffX7kDSmzFyRme/KzC1LKPzvtP9mz+r8NV3eBpwTmbkrsBo4BTiG5nbh"
    "k7cMN7WvW2lm+N3kfX5JkiRJkiRJkiRJkiRJkiRJkiRJ6hCfBpwTmfls4CTgNcBK4MD2Bc3WYpuB9cA1wLUR8UhFnpImKDOPzMzP"
    "ZOZjS1gP4LH23xxZnb+kMWTmIZn5sczcvoTC39n29v84pPr9SFqkzHxVZj64jMLf2YOZ+crq9yVphMyMzPy9zNw2weJ/0rb2//a6"
    "kdRFbYFO2yw2H5G0FNkM+6fxy7+zbenpwGA4nBuAbC7S3QnsPaOQDwFHRMSGGcXTlLjZwzC8j9kVP22s984wnqbEEUDPZeZRNMt5"
    "z/qzTODoiLhjxnE1QY4A+u8PqGnk0cZWjzkC6LFspvduAfYoSuFxYD+nDfeXI4B+O4m64qeNfWJhfC2TDaDfXlOdAN3IQWOyAfTb"
    "yuoE6EYOGpMNoN8OXPivTF0XctCYbAD91oXi60IOGpMNQJpjNoB+21ydAN3IQWOyAfRbF4qvCzloTDaAfltfnQDdyEFjsgH02zXV"
    "CdCNHDQmpwL3mFOBtVyOAHqsLbwvFKbwtxZ/vzkC6Llslu6+DR8H1hgcAfRcW4CfKAj9cYu//xwBDEDBkmAPAke6JFj/OQIYgLYQ"
    "zwC2zyDcduAMi1/qmHRZcGl+ZbMxyJqc3sYga9KNQaRuy8xX5mS3BvteZp5U/b4kLVI2m4NemcvfHPTKdHNQqZ9y/O3BP51uDz54"
    "ns/NiWymDZ9Is4bfSpqFPJ5czGNz+1pPM7f/S87wkyRJkiRJkiRJkiRJkiRJkiRJkiRJkiRJkiRJkiRJkiRJkiRJkiRJkiRJkiRJ"
    "kiRJkiRJ8+v/AKea3XTWp3LjAAAAAElFTkSuQmCC";

} // namespace

// The returned array refers to static storage, which lives as long as the program, so callers may
// hold on to it freely. Changing the returned array makes Qt copy the characters first, which
// leaves the constant intact.
QByteArray PluginRemovedImage::base64Text()
{
    // sizeof counts the terminating zero of the literal, hence the minus one: for "abcd" it gives
    // 5 and the length becomes 4. This works only because the constant is declared as an array.
    // Declared as a pointer, sizeof would measure the pointer, and on a 64-bit build the text
    // would be cut to 7 characters. The length follows the literal by itself, so replacing the
    // text needs no change here. fromRawData does not rely on a terminating zero within the given
    // length.
    return QByteArray::fromRawData(kQuestionMarkPng, int(sizeof(kQuestionMarkPng) - 1));
}

// Each call repeats the whole decoding and returns a picture of its own, so a caller can paint on
// the result without affecting what the next caller gets. A caller that needs the picture often
// should hold on to the returned value, since asking again costs a full decode.
QImage PluginRemovedImage::image()
{
    QImage picture;
    // Two steps: base64 turns every four characters into three bytes, then loadFromData detects
    // the image format from those bytes, as no format name is passed. The decoded bytes are a
    // temporary that lives until the end of this statement, which is long enough because the image
    // holds its own pixels afterwards. If the text were replaced by something that does not
    // decode, the picture would stay null, and that null image is what the caller would receive.
    picture.loadFromData(QByteArray::fromBase64(base64Text()));
    return picture;
}
