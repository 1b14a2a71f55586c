// Anchor of the test-support library; the doubles live in each folder's fakes/.
