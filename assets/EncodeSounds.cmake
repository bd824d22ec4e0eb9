# Encodes every WAV under WAV_DIR into the same relative name with ".mp3" under OUT_DIR, with lame.
# Run by the resource step: cmake -DLAME=... -DWAV_DIR=... -DOUT_DIR=... -P EncodeSounds.cmake
file(GLOB_RECURSE _wavs RELATIVE ${WAV_DIR} ${WAV_DIR}/*.wav)
if(NOT _wavs)
    message(FATAL_ERROR "no sounds to encode in ${WAV_DIR}")
endif()
foreach(_w ${_wavs})
    string(REGEX REPLACE "\\.wav$" ".mp3" _m ${_w})
    get_filename_component(_dir ${OUT_DIR}/${_m} DIRECTORY)
    file(MAKE_DIRECTORY ${_dir})
    # Effects at 112 kbit/s; the music loop (one voice, a minute long) at 64, which it does not miss.
    set(_rate 112)
    if(_w MATCHES "^sound/back")
        set(_rate 64)
    endif()
    execute_process(COMMAND ${LAME} --quiet --noreplaygain -b ${_rate} ${WAV_DIR}/${_w} ${OUT_DIR}/${_m}
                    RESULT_VARIABLE _rc)
    if(NOT _rc EQUAL 0)
        message(FATAL_ERROR "lame failed on ${_w}")
    endif()
endforeach()
