#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one Windows test program under Wine in a private prefix; its exit status is the test's.
#   run_in_wine.sh TEMPLATE PROGRAM [ARGS...]
set -uo pipefail
template=$1
shift
. "$(dirname "$0")/wine-env.sh"
wine_env "$template"
wine "$@"
