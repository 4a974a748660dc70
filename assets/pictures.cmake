# SPDX-License-Identifier: MIT
# The lesson's pictures, one SVG file each under assets/, in the order of
# scene::Picture after None: the desktop's resources and the page's inlined
# artwork are both made from this list, and view_tests checks it against the
# artwork catalogue.
set(ICHIJI_PICTURES title child0 child1 child2 child3 child4 sweet0 sweet1 sweet2 sweet3 sweet4 sweet5)
