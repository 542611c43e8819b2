# Makes the video fixture with the ffmpeg CLI: an HLS show (two variants, two audio renditions,
# English subtitles) and a short preview clip. Run as `cmake -DFFMPEG=... -DOUT=... -P`.
if(NOT FFMPEG OR NOT OUT)
  message(FATAL_ERROR "FFMPEG and OUT are required")
endif()
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/hls ${OUT}/preview)

function(run)
  execute_process(COMMAND ${FFMPEG} -hide_banner -loglevel error -y ${ARGN}
                  WORKING_DIRECTORY ${OUT}/hls RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "ffmpeg failed: ${ARGN}")
  endif()
endfunction()

# A key frame each second, two-second segments.
set(video_codec -c:v libx264 -preset ultrafast -pix_fmt yuv420p -r 30 -g 30 -keyint_min 30 -sc_threshold 0)
set(hls -f hls -hls_time 2 -hls_playlist_type vod -hls_flags independent_segments)
foreach(size "540x960" "270x480")
  string(REGEX MATCH "^[0-9]+" width ${size})
  file(MAKE_DIRECTORY ${OUT}/hls/v${width})
  run(-f lavfi -i testsrc2=size=${size}:rate=30:duration=10 ${video_codec} -an ${hls}
      -hls_segment_filename v${width}/seg%d.ts v${width}/index.m3u8)
endforeach()
foreach(language en es)
  if(language STREQUAL "en")
    set(tone 440)
  else()
    set(tone 660)
  endif()
  file(MAKE_DIRECTORY ${OUT}/hls/a_${language})
  run(-f lavfi -i sine=frequency=${tone}:duration=10 -c:a aac -b:a 64k -ac 2 -vn ${hls}
      -hls_segment_filename a_${language}/seg%d.ts a_${language}/index.m3u8)
endforeach()

file(WRITE ${OUT}/hls/subs_en.vtt "WEBVTT\n\n00:00:00.500 --> 00:00:02.500\nFirst cue\n\n00:00:04.000 --> 00:00:06.000\nSecond cue\n")
file(WRITE ${OUT}/hls/subs_en.m3u8
     "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n#EXT-X-PLAYLIST-TYPE:VOD\n#EXTINF:10.0,\nsubs_en.vtt\n#EXT-X-ENDLIST\n")
file(WRITE ${OUT}/hls/master.m3u8
     "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-INDEPENDENT-SEGMENTS\n"
     "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"aud\",NAME=\"English\",LANGUAGE=\"en\",DEFAULT=YES,AUTOSELECT=YES,URI=\"a_en/index.m3u8\"\n"
     "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"aud\",NAME=\"Español\",LANGUAGE=\"es\",DEFAULT=NO,AUTOSELECT=YES,URI=\"a_es/index.m3u8\"\n"
     "#EXT-X-MEDIA:TYPE=SUBTITLES,GROUP-ID=\"subs\",NAME=\"English\",LANGUAGE=\"en\",DEFAULT=NO,AUTOSELECT=YES,URI=\"subs_en.m3u8\"\n"
     "#EXT-X-STREAM-INF:BANDWIDTH=1200000,RESOLUTION=540x960,CODECS=\"avc1.42c01f,mp4a.40.2\",AUDIO=\"aud\",SUBTITLES=\"subs\"\n"
     "v540/index.m3u8\n"
     "#EXT-X-STREAM-INF:BANDWIDTH=500000,RESOLUTION=270x480,CODECS=\"avc1.42c015,mp4a.40.2\",AUDIO=\"aud\",SUBTITLES=\"subs\"\n"
     "v270/index.m3u8\n")

execute_process(COMMAND ${FFMPEG} -hide_banner -loglevel error -y -f lavfi -i testsrc2=size=360x640:rate=30:duration=3
                        ${video_codec} -an -movflags +faststart ${OUT}/preview/clip.mp4
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ffmpeg failed on the preview clip")
endif()
# The clip's first frame as ffmpeg decodes it, for the tests to compare the players' frames with.
execute_process(COMMAND ${FFMPEG} -hide_banner -loglevel error -y -i ${OUT}/preview/clip.mp4 -frames:v 1
                        ${OUT}/preview/frame0.png
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ffmpeg failed on the preview clip's first frame")
endif()
